// The back end on the user's own terminal: the screen drawn through ncurses
// on standard output (alternate screen, top-left 80 x 25 cells, only changed
// cells sent, each frame in one write), keys read from standard input by the
// program itself.
#pragma once

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "console/terminal.h"

namespace dugout {

class NcursesTerminal : public Terminal {
 public:
  // Takes over standard output (a terminal). `tty_input`: standard input is
  // that terminal's keyboard, decoded as such; otherwise its bytes are the
  // keys. Null when ncurses cannot drive the terminal (unknown TERM).
  static std::unique_ptr<NcursesTerminal> open(bool tty_input);
  ~NcursesTerminal() override;

  void show(const Screen& screen, int cursor_x, int cursor_y) override;
  void show_bitmap(const Bitmap& page) override;
  // Keys typed while the terminal is too small are dropped; a resize redraws.
  int read_key() override;
  void beep() override;
  void restore() override;

 private:
  struct Private;
  explicit NcursesTerminal(std::unique_ptr<Private> self);

  void draw();
  void draw_screen();
  void draw_rows(const std::vector<std::string>& rows);
  void draw_size_notice();
  void take_keys(std::string_view bytes);
  void follow_resize();
  bool too_small() const;

  std::unique_ptr<Private> self_;
};

}  // namespace dugout

// What the console needs from the outside world: something that shows the
// screen and something that delivers keys. The real one draws through
// ncurses; others read keys from a pipe or a script and draw nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "console/screen.h"

namespace dugout {

// Key values besides the code page 437 bytes 0x20..0xFF.
inline constexpr int kKeyEnter = '\r';      // CR or LF
inline constexpr int kKeyBackspace = '\b';  // BS or DEL
inline constexpr int kKeyOther = 0x100;     // a key without a character (arrows, function keys)
inline constexpr int kKeyEnd = -1;          // no more keys can ever come

// A graphics page: one colour number (0..15) per pixel, row by row.
struct Bitmap {
  int width = 640;
  int height = 200;
  std::vector<std::uint8_t> pixels = std::vector<std::uint8_t>(640 * 200, 0);
};

class Terminal {
 public:
  virtual ~Terminal() = default;
  // Makes the terminal show `screen` with the cursor at (x, y), sending only what changed.
  virtual void show(const Screen& screen, int cursor_x, int cursor_y) = 0;
  // Blocks until a key comes; kKeyEnd at the end of input.
  virtual int read_key() = 0;
  // Shows a graphics page instead of the text screen (the title screen).
  virtual void show_bitmap(const Bitmap&) {}
  virtual void beep() {}
  // Puts the user's terminal back as it was; idempotent.
  virtual void restore() {}
};

// Keys from a string (tests): each byte is one key, '\n' and '\r' are Enter,
// '\b' and 0x7F Backspace; kKeyEnd once the string is used up. Draws nothing.
class ScriptedTerminal : public Terminal {
 public:
  explicit ScriptedTerminal(std::string keys) : keys_(std::move(keys)) {}
  void show(const Screen&, int, int) override { ++shows_; }
  int read_key() override;
  void beep() override { ++beeps_; }
  void feed(const std::string& more) { keys_ += more; }
  int beeps() const { return beeps_; }
  int shows() const { return shows_; }

 private:
  std::string keys_;
  std::size_t next_ = 0;
  int beeps_ = 0;
  int shows_ = 0;
};

// Chooses the back end for a real run: ncurses on the user's terminal when
// standard input and output are both terminals; otherwise keys are the bytes
// of standard input and the screen is drawn nowhere.
std::unique_ptr<Terminal> make_terminal();

}  // namespace dugout

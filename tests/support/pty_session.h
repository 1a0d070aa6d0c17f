// The real dugout program in a pseudo-terminal, its output read by a
// terminal emulator (libvterm) so that tests look at the screen a user would
// see: cell text, DOS colour attributes and the cursor, never escape bytes.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dugout {

struct PtyOptions {
  std::string program = DUGOUT_BINARY;  // the binary to run
  std::string cwd;                    // league folder (required)
  std::vector<std::string> args;      // extra argv
  int cols = 80, rows = 25;
  std::string term = "xterm-256color";
  std::string lang = "C.UTF-8";       // LANG/LC_ALL of the child
  std::vector<std::string> env;       // extra NAME=value entries
};

class PtySession {
 public:
  // Forks and execs options.program on the slave side of a new pty, in
  // options.cwd. Throws std::runtime_error when the pty cannot be made.
  explicit PtySession(PtyOptions options);
  // Kills the child (SIGKILL) if it is still running and reaps it.
  ~PtySession();
  PtySession(PtySession&&) noexcept;
  PtySession& operator=(PtySession&&) noexcept;
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Writes the bytes to the program as if typed: "1\r", "\x7f" ...
  void send(std::string_view bytes);

  // Feed the emulator with the program's output until the condition holds;
  // false when it still does not after timeout_ms, or when the program has
  // closed the terminal and the last screen does not satisfy it.
  bool wait_for_text(std::string_view text, int timeout_ms = 5000);
  bool wait_for(const std::function<bool()>& condition, int timeout_ms = 5000);

  // The screen as last fed, 1-based. A row is always `cols` cells wide;
  // empty cells read as blanks. Text is UTF-8.
  std::string row_text(int row) const;
  std::string text_at(int col, int row, int width) const;
  // All rows joined by '\n': for failure messages.
  std::string screen_text() const;
  // DOS attribute byte, background << 4 | foreground. The terminal's default
  // colours read as light grey (7) on black (0); bold makes a foreground of
  // 0-7 bright, as the back end does on 8-colour terminals.
  int attr_at(int col, int row) const;
  std::pair<int, int> cursor() const;  // (col, row), 1-based
  // Whether the program has switched to the alternate screen and not back,
  // and whether it has left the cursor shown: how a test sees that the
  // terminal was put back.
  bool alternate_screen() const;
  bool cursor_visible() const;

  // Exit status, 128 + signal number, or -1 when the program is still running
  // after timeout_ms. Keeps reading the terminal meanwhile so the program
  // never blocks on a full pty, and so its last output reaches the screen.
  int wait_exit(int timeout_ms = 5000);

  std::size_t bytes_received() const;  // bytes the program wrote so far
  // Those bytes as they came, for checks of the mode switches a terminal was
  // sent (looked for by their terminfo strings, never compared whole).
  const std::string& output() const;

  // Changes the pty's size (the program gets SIGWINCH) and the emulator's.
  void resize(int cols, int rows);
  void kill(int signal);
  // Closes the terminal as a closed window or a dropped line would: the
  // program sees a hang-up. The screen keeps what was last read.
  void hang_up();
  pid_t pid() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Starts dugout in cwd, presses a key past the title screen and returns once
// the Main Menu is on screen. Throws std::runtime_error (with the screen) if
// the menu does not come.
PtySession start_dugout(const std::string& cwd);

}  // namespace dugout

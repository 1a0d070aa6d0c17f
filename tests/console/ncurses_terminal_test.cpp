// The ncurses back end on a real pseudo-terminal, its output read through a
// terminal emulator (libvterm): what a user's terminal would show, cell by
// cell, and how it answers keys, resizes and small windows. Each test runs
// the back end in a child process on the pty's slave side.
#include "console/ncurses_terminal.h"

#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/signals.h"

namespace dugout {

namespace {

struct ChildSettings {
  int cols = 80;
  int rows = 25;
  const char* term = "xterm-256color";
  const char* locale = "C.UTF-8";
};

// The back end in a child on a new pty; the parent feeds libvterm with all
// the child writes. `body` gets the opened terminal; its result is the
// child's exit status.
class PtyChild {
 public:
  PtyChild(ChildSettings settings, const std::function<int(NcursesTerminal&)>& body) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(settings.cols);
    size.ws_row = static_cast<unsigned short>(settings.rows);
    // Whatever the test program still holds in its stdio buffers would
    // otherwise be written a second time, by the child, onto the pty.
    std::fflush(stdout);
    std::fflush(stderr);
    pid_ = ::forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ == 0) {
      ::setenv("TERM", settings.term, 1);
      ::setenv("LC_ALL", settings.locale, 1);
      ::unsetenv("LINES");
      ::unsetenv("COLUMNS");
      std::setlocale(LC_CTYPE, "");
      auto terminal = NcursesTerminal::open(true);
      int status = terminal ? body(*terminal) : 99;
      if (terminal) terminal->restore();
      std::_Exit(status);
    }
    vt_ = vterm_new(settings.rows, settings.cols);
    vterm_set_utf8(vt_, 1);
    screen_ = vterm_obtain_screen(vt_);
    vterm_screen_enable_altscreen(screen_, 1);
    callbacks_.bell = [](void* user) {
      ++static_cast<PtyChild*>(user)->bells_;
      return 1;
    };
    vterm_screen_set_callbacks(screen_, &callbacks_, this);
    vterm_screen_reset(screen_, 1);
  }

  ~PtyChild() {
    if (pid_ > 0 && !exited_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) ::close(master_);
    if (vt_) vterm_free(vt_);
  }

  void send(const std::string& bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }

  // Reads the child's output into the emulator until `condition` holds.
  bool wait_for(const std::function<bool()>& condition, int timeout_ms = 5000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (!condition()) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0 || !pump(static_cast<int>(left.count()))) return condition();
    }
    return true;
  }

  bool wait_for_row(int row, const std::string& start) {
    return wait_for([&] { return text(1, row, static_cast<int>(start.size())) == start; });
  }

  int wait_exit(int timeout_ms = 5000) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (::waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        while (pump(0)) {
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      pump(20);
    }
    return -1;
  }

  void resize(int cols, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(cols);
    size.ws_row = static_cast<unsigned short>(rows);
    vterm_set_size(vt_, rows, cols);
    ::ioctl(master_, TIOCSWINSZ, &size);
  }

  VTermScreenCell cell(int col, int row) const {
    VTermScreenCell result{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, col - 1}, &result);
    return result;
  }
  // A cell nothing was written to reads as a blank.
  char32_t glyph(int col, int row) const {
    char32_t ch = cell(col, row).chars[0];
    return ch == 0 ? U' ' : ch;
  }
  // ASCII text of a row's cells; anything else reads as '?'.
  std::string text(int col, int row, int width) const {
    std::string out;
    for (int x = col; x < col + width; ++x) {
      char32_t ch = glyph(x, row);
      out += ch < 0x80 ? static_cast<char>(ch) : '?';
    }
    return out;
  }
  std::pair<int, int> cursor() const {
    VTermPos pos{};
    vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
    return {pos.col + 1, pos.row + 1};
  }
  pid_t pid() const { return pid_; }
  std::size_t bytes() const { return bytes_; }
  int bells() const { return bells_; }

 private:
  // One read of the child's output, waiting up to timeout_ms; false when
  // nothing more can come.
  bool pump(int timeout_ms) {
    pollfd fd{master_, POLLIN, 0};
    int ready = ::poll(&fd, 1, timeout_ms);
    if (ready <= 0) return ready == 0;
    char buffer[4096];
    ssize_t n = ::read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    bytes_ += static_cast<std::size_t>(n);
    vterm_input_write(vt_, buffer, static_cast<std::size_t>(n));
    return true;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  bool exited_ = false;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  std::size_t bytes_ = 0;
  int bells_ = 0;
};

const std::string kEscape = "\x1b";
const std::string kDelete = "\x7f";

void put(Screen& screen, int x, int y, const std::string& text, std::uint8_t attr) {
  for (char ch : text) screen.at(x++, y) = Cell{static_cast<std::uint8_t>(ch), attr};
}

// Rows 1 to 4: the 256 byte values, 64 a row; row 6: one cell in each of
// the program's colours; row 25: the marker the parent waits for.
Screen sample_screen() {
  Screen screen;
  for (int byte = 0; byte < 256; ++byte)
    screen.at(1 + byte % 64, 1 + byte / 64) = Cell{static_cast<std::uint8_t>(byte), 0x07};
  const std::uint8_t attrs[] = {0x71, 0x1F, 0x2F, 0x4F, 0x70, 0x0E};
  for (int i = 0; i < 6; ++i) screen.at(1 + i, 6) = Cell{'A', attrs[i]};
  put(screen, 1, 25, "READY", 0x07);
  return screen;
}

int show_sample_and_wait(NcursesTerminal& terminal) {
  terminal.show(sample_screen(), 41, 16);
  return terminal.read_key() == 'q' ? 0 : 1;
}

int indexed(const VTermColor& colour) { return VTERM_COLOR_IS_INDEXED(&colour) ? colour.indexed.idx : -1; }

TEST(NcursesTerminal, EveryCellByteIsOneVisibleGlyphInPlace) {
  PtyChild child({}, show_sample_and_wait);
  ASSERT_TRUE(child.wait_for_row(25, "READY"));
  // No byte moved the cursor or cleared anything: all 256 cells are there,
  // each one printable, and what follows them is untouched.
  for (int byte = 0; byte < 256; ++byte) {
    char32_t ch = child.glyph(1 + byte % 64, 1 + byte / 64);
    EXPECT_TRUE(ch >= 0x20 && !(ch >= 0x7F && ch <= 0x9F)) << byte;
  }
  EXPECT_EQ(child.text(65, 1, 16), std::string(16, ' '));
  EXPECT_EQ(child.text(1, 5, 80), std::string(80, ' '));
  struct { int byte; char32_t glyph; } const known[] = {
      {0x01, U'\u263A'}, {0x07, U'\u2022'}, {0x0A, U'\u25D9'}, {0x0D, U'\u266A'}, {0x1B, U'\u2190'},
      {0x41, U'A'}, {0x7F, U'\u2302'}, {0x9B, U'\u00A2'}, {0xB3, U'\u2502'}, {0xDB, U'\u2588'},
  };
  for (const auto& row : known) EXPECT_EQ(child.glyph(1 + row.byte % 64, 1 + row.byte / 64), row.glyph) << row.byte;
  // The cursor goes to its place after the cells are drawn.
  EXPECT_TRUE(child.wait_for([&] { return child.cursor() == std::make_pair(41, 16); }));
  child.send("q");
  EXPECT_EQ(child.wait_exit(), 0);
}

TEST(NcursesTerminal, SixteenColourTerminalGetsTheAnsiPaletteIndices) {
  PtyChild child({}, show_sample_and_wait);
  ASSERT_TRUE(child.wait_for_row(25, "READY"));
  // attribute: foreground, background, as ANSI indices (DOS blue 1 is ANSI 4, red 4 is 1)
  struct { int fg, bg; } const expected[] = {{4, 7}, {15, 4}, {15, 2}, {15, 1}, {0, 7}, {11, 0}};
  for (int i = 0; i < 6; ++i) {
    VTermScreenCell cell = child.cell(1 + i, 6);
    EXPECT_EQ(indexed(cell.fg), expected[i].fg) << i;
    EXPECT_EQ(indexed(cell.bg), expected[i].bg) << i;
    EXPECT_FALSE(cell.attrs.bold) << i;
  }
  child.send("q");
  EXPECT_EQ(child.wait_exit(), 0);
}

TEST(NcursesTerminal, EightColourTerminalShowsBrightForegroundsBold) {
  ChildSettings settings;
  settings.term = "xterm";
  PtyChild child(settings, show_sample_and_wait);
  ASSERT_TRUE(child.wait_for_row(25, "READY"));
  struct { int fg, bg; bool bold; } const expected[] = {
      {4, 7, false}, {7, 4, true}, {7, 2, true}, {7, 1, true}, {0, 7, false}, {3, 0, true}};
  for (int i = 0; i < 6; ++i) {
    VTermScreenCell cell = child.cell(1 + i, 6);
    EXPECT_EQ(indexed(cell.fg), expected[i].fg) << i;
    // Black may come as the terminal's default background.
    if (!VTERM_COLOR_IS_DEFAULT_BG(&cell.bg)) {
      EXPECT_EQ(indexed(cell.bg), expected[i].bg) << i;
    }
    EXPECT_EQ(static_cast<bool>(cell.attrs.bold), expected[i].bold) << i;
  }
  child.send("q");
  EXPECT_EQ(child.wait_exit(), 0);
}

TEST(NcursesTerminal, WithoutUtf8EveryCellIsAnAsciiLookAlike) {
  ChildSettings settings;
  settings.locale = "C";
  PtyChild child(settings, show_sample_and_wait);
  ASSERT_TRUE(child.wait_for_row(25, "READY"));
  for (int byte = 0; byte < 256; ++byte) {
    char32_t ch = child.glyph(1 + byte % 64, 1 + byte / 64);
    EXPECT_TRUE(ch >= 0x20 && ch <= 0x7E) << byte;
  }
  EXPECT_EQ(child.glyph(1 + 0xB3 % 64, 1 + 0xB3 / 64), U'|');
  EXPECT_EQ(child.glyph(1 + 0xC4 % 64, 1 + 0xC4 / 64), U'-');
  child.send("q");
  EXPECT_EQ(child.wait_exit(), 0);
}

TEST(NcursesTerminal, OneChangedCellSendsOnlyAFewBytes) {
  PtyChild child({}, [](NcursesTerminal& terminal) {
    Screen screen = sample_screen();
    terminal.show(screen, 1, 25);
    terminal.read_key();
    put(screen, 30, 12, "Z", 0x1F);
    terminal.show(screen, 31, 12);
    return terminal.read_key() == 'q' ? 0 : 1;
  });
  ASSERT_TRUE(child.wait_for_row(25, "READY"));
  std::size_t first = child.bytes();
  child.send("k");
  ASSERT_TRUE(child.wait_for([&] { return child.glyph(30, 12) == U'Z'; }));
  std::size_t change = child.bytes() - first;
  EXPECT_GT(first, 400u);
  // Cursor there, colours, the cell, cursor to the input position.
  EXPECT_LT(change, 64u) << "first frame " << first;
  child.send("q");
  EXPECT_EQ(child.wait_exit(), 0);
}

TEST(NcursesTerminal, TooSmallTerminalAsksForMoreRefusesKeysAndRedrawsWhenGrown) {
  ChildSettings settings;
  settings.cols = 60;
  settings.rows = 20;
  PtyChild child(settings, [](NcursesTerminal& terminal) {
    terminal.show(sample_screen(), 1, 25);
    return terminal.read_key() == 'b' ? 0 : 1;
  });
  ASSERT_TRUE(child.wait_for_row(1, "Dugout needs a terminal of at least 80 x 25 characters"));
  ASSERT_TRUE(child.wait_for_row(2, "(this one is 60 x 20)"));
  child.send("a");
  ASSERT_TRUE(child.wait_for([&] { return child.bells() == 1; }));
  child.resize(70, 22);
  ASSERT_TRUE(child.wait_for_row(2, "(this one is 70 x 22)"));
  child.resize(100, 30);
  ASSERT_TRUE(child.wait_for_row(25, "READY"));
  EXPECT_EQ(child.text(1, 5, 80), std::string(80, ' '));
  child.send("b");
  EXPECT_EQ(child.wait_exit(), 0);
}

TEST(NcursesTerminal, TypedKeysAreDecodedAndALoneEscapeEndsAfterAPause) {
  // Each key read is shown as its number on row 1, so the test can see it.
  PtyChild child({}, [](NcursesTerminal& terminal) {
    Screen screen;
    put(screen, 1, 25, "READY", 0x07);
    terminal.show(screen, 1, 1);
    std::vector<int> keys;
    for (int key = terminal.read_key(); key != kKeyEnter; key = terminal.read_key()) {
      keys.push_back(key);
      put(screen, 1, 1, "key " + std::to_string(key) + "   ", 0x07);
      terminal.show(screen, 1, 1);
    }
    return keys == std::vector<int>{kKeyOther, 0x81, kKeyOther, 'a', kKeyBackspace} ? 0 : 1;
  });
  ASSERT_TRUE(child.wait_for_row(25, "READY"));
  child.send(kEscape);
  ASSERT_TRUE(child.wait_for_row(1, "key 256"));
  child.send("\xc3\xbc");
  ASSERT_TRUE(child.wait_for_row(1, "key 129"));
  child.send(kEscape + "[A" + "a" + kDelete + "\r");  // arrow up, a, Backspace, Enter
  EXPECT_EQ(child.wait_exit(), 0);
}

TEST(NcursesTerminal, RestoreLeavesTheAlternateScreenWithTheShellsTextBack) {
  PtyChild child({}, [](NcursesTerminal& terminal) {
    terminal.show(sample_screen(), 1, 25);
    terminal.read_key();
    terminal.restore();
    terminal.restore();  // twice is harmless
    std::fputs("after", stdout);
    std::fflush(stdout);
    // Stay until the parent has seen the text: a pty may drop what is still
    // on its way once the child's side closes.
    char byte;
    return ::read(STDIN_FILENO, &byte, 1) == 1 ? 0 : 1;
  });
  ASSERT_TRUE(child.wait_for_row(25, "READY"));
  child.send("k");
  EXPECT_TRUE(child.wait_for([&] { return child.text(1, 1, 5) == "after"; }))
      << child.text(1, 1, 80);
  EXPECT_EQ(child.text(1, 25, 5), "     ");
  child.send("k\n");  // the terminal is back in line mode
  EXPECT_EQ(child.wait_exit(), 0);
}

TEST(NcursesTerminal, EndingSignalEndsTheKeyWait) {
  PtyChild child({}, [](NcursesTerminal& terminal) {
    install_signal_handlers();
    terminal.show(sample_screen(), 1, 25);
    int key = terminal.read_key();
    return key == kKeyEnd && console_pending_signal() == SIGTERM ? 0 : 1;
  });
  ASSERT_TRUE(child.wait_for_row(25, "READY"));
  ::kill(child.pid(), SIGTERM);
  EXPECT_EQ(child.wait_exit(), 0);
}

}  // namespace

}  // namespace dugout

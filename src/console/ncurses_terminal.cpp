#include "console/ncurses_terminal.h"

#include <curses.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <langinfo.h>

#include "base/cp437.h"
#include "console/colour_map.h"
#include "console/frame_capture.h"
#include "console/input_wait.h"
#include "console/pipe_terminal.h"
#include "console/signals.h"
#include "console/size_notice.h"
#include "console/title_page.h"

namespace dugout {

namespace {

constexpr std::uint8_t kTitleAttr = 0x71;  // blue on light grey, as the page itself

enum class Showing { kNothing, kText, kPage };

bool locale_is_utf8() {
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && std::string_view(codeset) == "UTF-8";
}

// Colour pair numbers chosen so that light grey on black, the terminal's
// own default, is pair 0, the one ncurses does not let us define.
short pair_number(const CellStyle& style, int colours) {
  int per_background = colours >= 16 ? 16 : 8;
  return static_cast<short>(style.background * per_background + (style.foreground ^ 7));
}

// The terminal's capability string, or "" when it has none.
std::string capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

}  // namespace

struct NcursesTerminal::Private {
  SCREEN* screen = nullptr;
  bool utf8 = false;
  int colours = 0;  // 16, 8 or 0 (no colours)
  bool tty_input = true;
  bool restored = false;
  KeyDecoder decoder{false};
  std::deque<int> keys;

  Showing showing = Showing::kNothing;
  Screen text;
  int cursor_x = 1, cursor_y = 1;
  std::vector<std::string> page_rows;
  FrameCapture frames;
};

std::unique_ptr<NcursesTerminal> NcursesTerminal::open(bool tty_input) {
  install_signal_handlers();
  termios saved{};
  bool have_modes = ::tcgetattr(STDOUT_FILENO, &saved) == 0;

  auto self = std::make_unique<Private>();
  self->utf8 = locale_is_utf8();
  self->tty_input = tty_input;
  self->decoder = KeyDecoder(self->utf8);
  // Keys are read by the program, so ncurses is given standard input only
  // for its mode settings; with a piped standard input it then sets the
  // modes of the terminal on standard output.
  self->screen = newterm(nullptr, stdout, stdin);
  if (self->screen == nullptr) return nullptr;
  set_term(self->screen);
  // A terminal that cannot place its cursor (TERM=dumb) would get the
  // screen as one long stream of text: the caller refuses it.
  if (capability("cup").empty()) {
    endwin();
    delscreen(self->screen);
    return nullptr;
  }

  cbreak();  // keep ISIG: Ctrl-C still sends SIGINT
  noecho();
  nonl();
  // Ctrl-S would stop the terminal's output until Ctrl-Q: to anyone who does
  // not know that old convention the program looks hung. The key is refused
  // like any other control key instead.
  const int tty = tty_input ? STDIN_FILENO : STDOUT_FILENO;
  termios modes{};
  if (::tcgetattr(tty, &modes) == 0) {
    modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
    ::tcsetattr(tty, TCSANOW, &modes);
    def_prog_mode();
  }
  // ncurses stops a refresh half-way when it sees typed keys waiting; the
  // keys here are not its own, so every refresh must run to its end.
  typeahead(-1);
  intrflush(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  if (has_colors() && start_color() == OK) {
    if (COLORS >= 16 && COLOR_PAIRS >= 128)
      self->colours = 16;
    else if (COLORS >= 8 && COLOR_PAIRS >= 64)
      self->colours = 8;
    for (int background = 0; background < 8 && self->colours > 0; ++background)
      for (int foreground = 0; foreground < self->colours; ++foreground) {
        CellStyle style{foreground, background, false, false};
        short pair = pair_number(style, self->colours);
        if (pair != 0) init_pair(pair, static_cast<short>(foreground), static_cast<short>(background));
      }
  }

  std::string restore_bytes = capability("sgr0") + capability("cnorm") + capability("rmcup");
  termios none{};
  // Through the terminal's own descriptor: standard output is a memory file
  // while a frame is made.
  const int terminal = self->frames.terminal();
  arm_crash_restore(terminal, restore_bytes, have_modes ? terminal : -1, have_modes ? saved : none);
  return std::unique_ptr<NcursesTerminal>(new NcursesTerminal(std::move(self)));
}

NcursesTerminal::NcursesTerminal(std::unique_ptr<Private> self) : self_(std::move(self)) {}

NcursesTerminal::~NcursesTerminal() {
  restore();
  if (self_->screen != nullptr) delscreen(self_->screen);
}

void NcursesTerminal::restore() {
  if (self_->restored) return;
  self_->restored = true;
  endwin();
  std::fflush(stdout);
  disarm_crash_restore();
}

bool NcursesTerminal::too_small() const { return COLS < kScreenColumns || LINES < kScreenRows; }

void NcursesTerminal::show(const Screen& screen, int cursor_x, int cursor_y) {
  self_->showing = Showing::kText;
  self_->text = screen;
  self_->cursor_x = cursor_x;
  self_->cursor_y = cursor_y;
  draw();
}

void NcursesTerminal::show_bitmap(const Bitmap& page) {
  self_->showing = Showing::kPage;
  self_->page_rows = self_->utf8 && stroked_fonts_available() ? title_rows(page) : plain_title_rows();
  draw();
}

void NcursesTerminal::draw() {
  if (self_->restored || self_->showing == Showing::kNothing) return;
  if (too_small()) {
    draw_size_notice();
  } else if (self_->showing == Showing::kText) {
    draw_screen();
  } else {
    draw_rows(self_->page_rows);
  }
  // ncurses compares with what the terminal shows and sends only the cells
  // that changed, in one write.
  self_->frames.send([] { refresh(); });
}

void NcursesTerminal::draw_screen() {
  const int colours = self_->colours;
  for (int y = 1; y <= kScreenRows; ++y) {
    for (int x = 1; x <= kScreenColumns; ++x) {
      const Cell& cell = self_->text.at(x, y);
      CellStyle style = cell_style(cell.attr, colours);
      attr_t attrs = (style.bold ? A_BOLD : A_NORMAL) | (style.reverse ? A_REVERSE : A_NORMAL);
      short pair = colours > 0 ? pair_number(style, colours) : 0;
      if (self_->utf8) {
        wchar_t glyph[2] = {static_cast<wchar_t>(cp437_to_unicode(cell.ch)), L'\0'};
        cchar_t wide;
        setcchar(&wide, glyph, attrs, pair, nullptr);
        mvadd_wch(y - 1, x - 1, &wide);
      } else {
        auto ascii = static_cast<chtype>(static_cast<unsigned char>(cp437_to_ascii(cell.ch)));
        mvaddch(y - 1, x - 1, ascii | attrs | static_cast<chtype>(COLOR_PAIR(pair)));
      }
    }
  }
  curs_set(1);
  move(self_->cursor_y - 1, self_->cursor_x - 1);
}

void NcursesTerminal::draw_rows(const std::vector<std::string>& rows) {
  CellStyle style = cell_style(kTitleAttr, self_->colours);
  attr_t attrs = (style.bold ? A_BOLD : A_NORMAL) | (style.reverse ? A_REVERSE : A_NORMAL);
  short pair = self_->colours > 0 ? pair_number(style, self_->colours) : 0;
  attrset(attrs | static_cast<attr_t>(COLOR_PAIR(pair)));
  for (int y = 0; y < kScreenRows; ++y) {
    std::string row = y < static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(y)] : std::string();
    // The rows come as UTF-8 (braille) or ASCII; ncurses decodes them in
    // the locale's encoding, and a row shorter than the screen is padded.
    move(y, 0);
    addnstr(row.c_str(), static_cast<int>(row.size()));
    int filled = getcurx(stdscr);
    if (getcury(stdscr) == y)
      for (int x = filled; x < kScreenColumns; ++x) mvaddch(y, x, ' ');
  }
  attrset(A_NORMAL);
  curs_set(0);
}

void NcursesTerminal::draw_size_notice() {
  erase();
  std::vector<std::string> lines = size_notice_lines(COLS, LINES);
  for (std::size_t i = 0; i < lines.size(); ++i) mvaddstr(static_cast<int>(i), 0, lines[i].c_str());
  curs_set(0);
}

void NcursesTerminal::follow_resize() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
    resize_term(size.ws_row, size.ws_col);
  // Whatever the terminal did with its old contents, paint everything anew.
  erase();
  clearok(curscr, TRUE);
  draw();
}

void NcursesTerminal::take_keys(std::string_view bytes) {
  std::vector<int> keys;
  if (self_->tty_input)
    keys = self_->decoder.feed(bytes);
  else
    for (char byte : bytes) keys.push_back(byte_key(static_cast<std::uint8_t>(byte)));
  // Keys typed at a screen the user cannot see are not taken; the beep
  // tells them so.
  if (too_small()) {
    if (!keys.empty()) ::beep();
    return;
  }
  self_->keys.insert(self_->keys.end(), keys.begin(), keys.end());
}

int NcursesTerminal::read_key() {
  for (;;) {
    if (pending_end_signal() != 0) return kKeyEnd;
    if (take_resize()) follow_resize();
    if (!self_->keys.empty()) {
      int key = self_->keys.front();
      self_->keys.pop_front();
      return key;
    }
    int timeout = self_->decoder.pending() ? kKeyTimeoutMs : -1;
    InputWait wait = wait_for_input(STDIN_FILENO, timeout);
    if (wait == InputWait::kWoken) continue;
    if (wait == InputWait::kTimedOut) {
      std::vector<int> keys = self_->decoder.on_timeout();
      if (too_small() && !keys.empty()) ::beep();
      if (!too_small()) self_->keys.insert(self_->keys.end(), keys.begin(), keys.end());
      continue;
    }
    char bytes[256];
    ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (n > 0) {
      take_keys(std::string_view(bytes, static_cast<std::size_t>(n)));
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      // Raw mode has no end-of-file key: a terminal that reads nothing, or
      // fails with EIO, was closed.
      if (n == 0 || errno == EIO) note_hang_up();
      return kKeyEnd;
    }
  }
}

void NcursesTerminal::beep() {
  if (!self_->restored) ::beep();
}

}  // namespace dugout

#if defined(__SANITIZE_ADDRESS__)
// ncurses keeps the screen record of a terminal it failed to open (newterm
// returning NULL for an unknown TERM) and the program ends right after. The
// suppression lives in the binary rather than in a file, so that a run as
// any user, from any folder, reads it.
extern "C" const char* __lsan_default_suppressions() { return "leak:new_prescr\n"; }
#endif

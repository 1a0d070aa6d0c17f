#include "console/console.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "base/fatal.h"
#include "base/text_format.h"

namespace dugout {

namespace {

struct Console {
  Screen screen;
  int left = 1, top = 1, right = kScreenColumns, bottom = kScreenRows;
  int x = 1, y = 1;  // cursor inside the window
  std::uint8_t attr = 0x07;
  std::string line;  // the standard-input stream's current line
  std::size_t line_pos = 0;
  const Bitmap* graphics = nullptr;
  std::unique_ptr<Terminal> terminal = std::make_unique<ScriptedTerminal>("");
};

Console& con() {
  static Console console;
  return console;
}

int width() { return con().right - con().left + 1; }
int height() { return con().bottom - con().top + 1; }

void scroll_window() {
  Console& c = con();
  for (int row = c.top; row < c.bottom; ++row)
    for (int col = c.left; col <= c.right; ++col) c.screen.at(col, row) = c.screen.at(col, row + 1);
  for (int col = c.left; col <= c.right; ++col) c.screen.at(col, c.bottom) = Cell{' ', c.attr};
}

// Writes one glyph at the cursor and moves on: past the right edge to the
// next row, past the bottom row the window scrolls up at once.
void put_glyph(std::uint8_t ch, std::uint8_t attr) {
  Console& c = con();
  c.screen.at(c.left + c.x - 1, c.top + c.y - 1) = Cell{ch, attr};
  if (++c.x > width()) {
    c.x = 1;
    if (++c.y > height()) {
      scroll_window();
      c.y = height();
    }
  }
}

// Echo lands in the colours of the cell it is written over.
void echo(std::uint8_t ch) {
  Console& c = con();
  put_glyph(ch, c.screen.at(c.left + c.x - 1, c.top + c.y - 1).attr);
}

void unecho() {
  Console& c = con();
  if (c.x > 1) {
    --c.x;
  } else if (c.y > 1) {
    c.x = width();
    --c.y;
  }
  Cell& cell = c.screen.at(c.left + c.x - 1, c.top + c.y - 1);
  cell.ch = ' ';
}

bool is_text_key(int key) { return key >= 0x20 && key <= 0xFF && key != 0x7F; }

int wait_key() {
  console_show();
  int key = con().terminal->read_key();
  if (key == kKeyEnd) throw InputEnded{};
  return key;
}

// What a line does with a key it cannot show (a control key, a key
// without a character): drop it, or keep its place as kRefusedKey.
enum class RefusedKeys { kDropped, kKept };

// Types one line with echo and Backspace editing; at most `limit` characters.
std::string edit_line(std::size_t limit, RefusedKeys refused) {
  std::string text;
  for (;;) {
    int key = wait_key();
    if (key == kKeyEnter) return text;
    if (key == kKeyBackspace) {
      if (!text.empty()) {
        // A kept refused key was never drawn, so there is no echo to take back.
        if (text.back() != kRefusedKey) unecho();
        text.pop_back();
      }
    } else if (is_text_key(key) && text.size() < limit) {
      text += static_cast<char>(key);
      echo(static_cast<std::uint8_t>(key));
    } else {
      if (!is_text_key(key) && refused == RefusedKeys::kKept && text.size() < limit) text += kRefusedKey;
      console_beep();
    }
  }
}

}  // namespace

void textmode(int) {
  Console& c = con();
  // Text mode takes the display from a graphics page that is still open
  // (the title opens graphics again underneath the text console).
  c.graphics = nullptr;
  c.attr = 0x07;
  c.screen.fill(Cell{' ', 0x07});
  window(1, 1, kScreenColumns, kScreenRows);
}

void textattr(int attr) { con().attr = static_cast<std::uint8_t>(attr); }

void window(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > kScreenColumns || bottom > kScreenRows || left > right || top > bottom) return;
  Console& c = con();
  c.left = left;
  c.top = top;
  c.right = right;
  c.bottom = bottom;
  c.x = c.y = 1;
}

void gotoxy(int x, int y) {
  if (x < 1 || y < 1 || x > width() || y > height()) return;
  con().x = x;
  con().y = y;
}

void cputs(const char* text) {
  for (; *text; ++text) put_glyph(static_cast<std::uint8_t>(*text), con().attr);
}

void cprintf(const char* format, ...) {
  std::string text;
  va_list args;
  va_start(args, format);
  append_vformat(text, format, args);
  va_end(args);
  cputs(text.c_str());
}

char* cgets(char* buffer) {
  auto capacity = static_cast<unsigned char>(buffer[0]);
  std::string text = edit_line(capacity > 0 ? capacity - 1u : 0u, RefusedKeys::kDropped);
  buffer[1] = static_cast<char>(text.size());
  text.copy(buffer + 2, text.size());
  buffer[2 + text.size()] = '\0';
  return buffer + 2;
}

int wait_for_key() { return wait_key(); }

// Long enough for any line a person types; C's cooked terminals stop at 4095.
constexpr std::size_t kStreamLineLimit = 4095;

int stream_getchar() {
  Console& c = con();
  if (c.line_pos >= c.line.size()) {
    c.line = edit_line(kStreamLineLimit, RefusedKeys::kKept) + '\n';
    c.line_pos = 0;
  }
  return static_cast<unsigned char>(c.line[c.line_pos++]);
}

char* stream_gets(char* buffer, int size) {
  if (size < 1) return buffer;  // no room even for the terminating NUL
  int n = 0;
  while (n < size - 1) {
    int ch = stream_getchar();
    buffer[n++] = static_cast<char>(ch);
    if (ch == '\n') break;
  }
  buffer[n] = '\0';
  return buffer;
}

void console_set_graphics(const Bitmap* page) { con().graphics = page; }

void console_show() {
  Console& c = con();
  if (c.graphics)
    c.terminal->show_bitmap(*c.graphics);
  else
    c.terminal->show(c.screen, c.left + c.x - 1, c.top + c.y - 1);
}

void console_beep() { con().terminal->beep(); }

ConsoleView console_view() {
  const Console& c = con();
  return ConsoleView{c.screen, c.left, c.top, c.right, c.bottom, c.x, c.y, c.attr};
}

void restore_console_view(const ConsoleView& view) {
  Console& c = con();
  c.screen = view.screen;
  c.left = view.left;
  c.top = view.top;
  c.right = view.right;
  c.bottom = view.bottom;
  c.x = view.x;
  c.y = view.y;
  c.attr = static_cast<std::uint8_t>(view.attr);
}

const Screen& console_screen() { return con().screen; }
int console_cursor_x() { return con().left + con().x - 1; }
int console_cursor_y() { return con().top + con().y - 1; }

void console_init(std::unique_ptr<Terminal> terminal) {
  Console& c = con();
  if (c.terminal) c.terminal->restore();
  c = Console{};
  c.terminal = std::move(terminal);
}

void console_shutdown() { con().terminal->restore(); }


}  // namespace dugout

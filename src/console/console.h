// The text console every screen is drawn on: an in-memory 80 x 25 cell screen
// (a code page 437 byte and an attribute per cell) with a current window,
// attribute and cursor, the line editor, the key wait and the line-buffered
// standard-input stream that menus and counts read. Nothing here writes to
// the user's terminal directly: a Terminal back end shows the screen, and it
// is asked to do so before every wait for a key (and by console_show).
//
// Coordinates are 1-based. Every key wait throws InputEnded (base/fatal.h)
// when no more keys can ever come.
#pragma once

#include <memory>

#include "console/screen.h"
#include "console/terminal.h"

namespace dugout {

// Console operations of the program.
void textmode(int mode);  // 3 = 80 x 25 colour text: whole-screen window, attribute 0x07
void textattr(int attr);
void window(int left, int top, int right, int bottom);  // cursor to (1, 1) of the window
void gotoxy(int x, int y);                              // position inside the window
void cputs(const char* text);  // wraps at the window's right edge, scrolls past its bottom
void cprintf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Line editor: buffer[0] is the capacity N set by the caller, buffer[1]
// receives the count, the text (at most N - 1 characters) comes back
// NUL-terminated from buffer + 2, which is also the result. Echo from the
// cursor in the colours of the cells the characters land on; Backspace
// removes the last character; characters past N - 1 are refused with a beep.
char* cgets(char* buffer);

// Waits for one key without echo and returns it (a code page 437 byte,
// kKeyEnter, kKeyBackspace, or kKeyOther for keys without a character).
int wait_for_key();

// The standard-input stream, line-buffered like C's stdin over a cooked
// terminal: when its buffer is empty a whole line is typed (echoed at the
// cursor, Backspace editing, Enter ends it) and then handed out a character
// at a time, '\n' for the line end. What a read leaves stays for the next.
// A key the line cannot show (Tab, Esc, Ctrl-A, an arrow) is refused with a
// beep and never drawn, but it was typed: it stays in the line as
// kRefusedKey, a character that is no digit and no menu choice.
int stream_getchar();
inline constexpr char kRefusedKey = '\x1A';  // the ASCII substitute character
// Like fgets: reads up to size - 1 characters, stopping after a '\n'.
char* stream_gets(char* buffer, int size);

// While a graphics page is set, key waits show it instead of the text screen;
// nullptr goes back to the text screen.
void console_set_graphics(const Bitmap* page);

// Shows the screen on the terminal now (for messages shown "meanwhile").
void console_show();
void console_beep();

// What a box drawn over whatever is on screen puts back when it goes: the
// cells, the window, the attribute and the cursor.
struct ConsoleView {
  Screen screen;
  int left, top, right, bottom;
  int x, y;
  int attr;
};
ConsoleView console_view();
void restore_console_view(const ConsoleView& view);

// The screen as drawn so far, and the console's state, for tests and back ends.
const Screen& console_screen();
int console_cursor_x();  // screen column of the cursor, 1-based
int console_cursor_y();

// Installs the back end that shows the screen and delivers keys, resetting the
// screen, window (whole screen), attribute and cursor and emptying the stream.
void console_init(std::unique_ptr<Terminal> terminal);
// Restores the user's terminal (idempotent); also safe after console_init was never called.
void console_shutdown();
// The signal (SIGINT, SIGTERM or SIGHUP) that ended the input, or 0. The
// key wait gives the end of input once one came, so the program unwinds as
// at the end of its input and then ends with status 128 + that signal.
int console_pending_signal();

}  // namespace dugout

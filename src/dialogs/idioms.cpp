/*
 * Draws the dialogs' frame and boxes and reads their answers. The drawing calls leave their window
 * and attribute set, and input_field, notice and read_menu_choice place the cursor relative to
 * that window, so a box must be set up before its input is read.
 */
#include "dialogs/idioms.h"

#include <cstring>

#include "console/console.h"

namespace dugout {

namespace {
constexpr char kRule[] =
    "--------------------------------------------------------------------------------";
constexpr char kSide[] =
    "|                                                                              |";
// 80 characters and the ending NUL: clear_scr writes the rows without line breaks and relies on
// the full width to wrap.
static_assert(sizeof kRule == 81 && sizeof kSide == 81);
}  // namespace

void clear_scr() {
  textattr(kFrameAttr);
  window(1, 1, 80, 25);
  cputs(kRule);
  for (int row = 0; row < 22; ++row) cputs(kSide);
  cputs(kRule);
}

void prompt_box(int attr, int left, int top, int right, int bottom, const char* text) {
  textattr(attr);
  window(left, top, right, bottom);
  cputs(text);
}

void input_field(int x, int y, int capacity, char* answer) {
  // cgets takes the capacity in the first byte, puts the length in the second and the text after
  // them.
  char buff[2 + 256 + 2];
  buff[0] = static_cast<char>(capacity);
  answer[0] = '\0';
  while (answer[0] == '\0') {
    gotoxy(x, y);
    std::strcpy(answer, cgets(buff));
  }
}

char yes_no(int x, int y) {
  char answer[2];
  input_field(x, y, 2, answer);
  return answer[0];
}

void notice(int row, const char* message) {
  textattr(kNoticeAttr);
  gotoxy(1, row);
  cputs(message);
  wait_for_key();
}

int read_menu_choice(int x, int y) {
  int choice = '\n';
  while (choice == '\n') {
    gotoxy(x, y);
    choice = stream_getchar();
  }
  // Takes the rest of the line off the stream, so that it is not read as the next choice.
  char pause[80];
  stream_gets(pause, sizeof pause);
  return choice;
}

}  // namespace dugout

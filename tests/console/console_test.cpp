// The console model: window wrap and scroll, the framed screen, the line
// editor and the standard-input stream, driven by scripted keys.
#include "console/console.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/fatal.h"

namespace dugout {

namespace {

// Keys as values, for keys a string of bytes cannot hold (kKeyOther).
class KeyListTerminal : public Terminal {
 public:
  // The console takes ownership of the terminal, so the beep count lives in the test, which must
  // keep it alive while keys are read.
  explicit KeyListTerminal(std::vector<int> keys, int* beeps) : keys_(std::move(keys)), beeps_(beeps) {}
  void show(const Screen&, int, int) override {}
  // Once the list is used up, each further read gives kKeyEnd, so reading never runs past the
  // vector.
  int read_key() override { return next_ < keys_.size() ? keys_[next_++] : kKeyEnd; }
  void beep() override { ++*beeps_; }

 private:
  std::vector<int> keys_;
  std::size_t next_ = 0;
  int* beeps_;
};

ScriptedTerminal& start(const std::string& keys) {
  auto terminal = std::make_unique<ScriptedTerminal>(keys);
  // Taken before the move: the object stays where it is when its unique_ptr changes hands. Use the
  // reference only until the next start or console_init.
  ScriptedTerminal& ref = *terminal;
  console_init(std::move(terminal));
  textmode(3);
  return ref;
}

// Coordinates are those of the screen, counted from 1, whatever window is set.
std::string row(int y, int x = 1, int width = kScreenColumns) { return console_screen().text(y, x, width); }

TEST(ConsoleWindow, TextAsWideAsTheWindowEndsAtTheStartOfTheNextRow) {
  start("");
  // Ten columns, 20 to 29, for ten characters. The cursor wraps as soon as the last column is
  // filled, without waiting for another character.
  window(20, 5, 29, 9);
  cputs("0123456789");
  EXPECT_EQ(row(5, 20, 10), "0123456789");
  EXPECT_EQ(console_cursor_x(), 20);
  EXPECT_EQ(console_cursor_y(), 6);
}

TEST(ConsoleWindow, PastTheBottomTheWindowScrollsAndOnlyIt) {
  start("");
  textattr(0x07);
  cputs(std::string(80 * 3, '#').c_str());  // rows 1 to 3 of the screen
  textattr(0x1F);
  window(11, 2, 20, 3);
  // 21 characters for two rows of ten: the As and Bs fill both, the wrap scrolls the As out, and C
  // opens the new bottom row.
  cputs("AAAAAAAAAABBBBBBBBBBC");
  EXPECT_EQ(row(2, 11, 10), "BBBBBBBBBB");
  EXPECT_EQ(row(3, 11, 10), "C         ");
  EXPECT_EQ(console_screen().at(12, 3).attr, 0x1F);  // the new bottom row is in the current colours
  // Cells beside and above the window stay as they were.
  EXPECT_EQ(row(1), std::string(80, '#'));
  EXPECT_EQ(row(2, 1, 10), std::string(10, '#'));
  EXPECT_EQ(row(2, 21, 60), std::string(60, '#'));
  EXPECT_EQ(console_cursor_x(), 12);
  EXPECT_EQ(console_cursor_y(), 3);
}

TEST(ConsoleWindow, OneCharacterWiderThanATwoRowBoxWrapsWithoutScrolling) {
  start("");
  window(20, 10, 60, 11);  // 41 columns
  std::string notice = " No Room For New Team (Hit Any Key)";
  // Padding to 41 fills the first row exactly, so X, the 42nd character, lands in the first column
  // of the second.
  notice.resize(41, ' ');
  notice += 'X';
  cputs(notice.c_str());
  EXPECT_EQ(row(10, 20, 41), notice.substr(0, 41));
  EXPECT_EQ(console_screen().at(20, 11).ch, 'X');
  EXPECT_EQ(console_cursor_x(), 21);
  EXPECT_EQ(console_cursor_y(), 11);
}

TEST(ConsoleWindow, GotoxyIsInsideTheWindow) {
  start("");
  window(24, 8, 54, 17);
  // Counted from 1 inside the window: column 24 + 17 = 41, row 8 + 8 = 16 on the screen.
  gotoxy(18, 9);
  cputs("5");
  EXPECT_EQ(console_screen().at(24 + 17, 8 + 8).ch, '5');
}

char* edit(char* buffer, int capacity) {
  // cgets reads its capacity from the first byte, so this must be set before each call; the length
  // typed comes back in the second byte.
  buffer[0] = static_cast<char>(capacity);
  return cgets(buffer);
}

TEST(LineEditor, TakesOneCharacterLessThanItsCapacityAndBeepsAtTheRest) {
  struct Case {
    int capacity;
    std::string keys;
    std::string text;
    int beeps;
  };
  // The capacity counts the ending NUL: with 3, "abcd" keeps "ab" and beeps for c and for d. Enter
  // is still accepted on a full line. Backspace frees a place, and on an empty line it does
  // nothing and makes no sound.
  const Case table[] = {
      {2, "yn\n", "y", 1},
      {3, "abcd\n", "ab", 2},
      {10, "tigers\n", "tigers", 0},
      {10, "ABCDEFGHIJK\n", "ABCDEFGHI", 2},
      {2, "y\bn\n", "n", 0},
      {3, "ab\bc\n", "ac", 0},
      {3, "\b\bq\n", "q", 0},
      {3, "a\x01" "b\n", "ab", 1},
      {1, "x\n", "", 1},
  };
  for (const Case& c : table) {
    ScriptedTerminal& terminal = start(c.keys);
    char buffer[64];
    std::string text = edit(buffer, c.capacity);
    EXPECT_EQ(text, c.text) << c.keys;
    EXPECT_EQ(static_cast<int>(buffer[1]), static_cast<int>(c.text.size())) << c.keys;
    EXPECT_EQ(terminal.beeps(), c.beeps) << c.keys;
  }
}

TEST(LineEditor, KeysWithoutACharacterAreRefusedWithABeep) {
  int beeps = 0;
  console_init(std::make_unique<KeyListTerminal>(std::vector<int>{'a', kKeyOther, 'b', kKeyEnter}, &beeps));
  char buffer[8];
  EXPECT_STREQ(edit(buffer, 5), "ab");
  // Capacity 5 has room for both letters, so the one beep can come only from kKeyOther.
  EXPECT_EQ(beeps, 1);
}

TEST(LineEditor, EchoesInTheColoursOfTheCellsItLandsOn) {
  start("ab\bcd\n");
  textattr(0x2F);
  window(29, 14, 59, 15);
  cputs(" Enter Team Name :          ");  // 28 columns: the field's blanks are green
  textattr(0x4F);  // the echo must not take this
  // Screen column 29 + 18 = 47, inside the 28 green columns that run from 29 to 56.
  gotoxy(19, 1);
  char buffer[16];
  edit(buffer, 10);
  // Backspace removed b and c took its cell, so the text covers columns 47 to 49 and the cursor
  // rests on 50.
  EXPECT_EQ(row(14, 29 + 18, 4), "acd ");
  for (int x = 29 + 18; x < 29 + 22; ++x) EXPECT_EQ(console_screen().at(x, 14).attr, 0x2F) << x;
  EXPECT_EQ(console_cursor_x(), 29 + 21);
}

TEST(LineEditor, BackspaceAtTheStartOfARowTakesTheCharacterAboveBack) {
  start("abcd\b\b\n");
  // abc fills the first row and d starts the second. The first Backspace removes d; the second
  // must cross back to column 12 of row 5 to remove c.
  window(10, 5, 12, 6);  // three columns
  char buffer[16];
  EXPECT_STREQ(edit(buffer, 10), "ab");
  EXPECT_EQ(row(5, 10, 3), "ab ");
  EXPECT_EQ(row(6, 10, 3), "   ");
  EXPECT_EQ(console_cursor_x(), 12);
  EXPECT_EQ(console_cursor_y(), 5);
}

TEST(StandardInputStream, HandsOutALineACharacterAtATime) {
  start("12\b3\n45\n");
  std::string got;
  // Six reads take exactly the two edited lines, "13" and "45" with their line ends. The 2 is gone
  // before the first character is handed out, because a line is edited whole.
  for (int i = 0; i < 6; ++i) got += static_cast<char>(stream_getchar());
  EXPECT_EQ(got, "13\n45\n");
}

TEST(StandardInputStream, RefusedKeyKeepsItsPlaceWithoutBeingDrawn) {
  // The tab is refused but stays in the line as kRefusedKey. In the second line Backspace removes
  // the refused \x01 and leaves the 3.
  ScriptedTerminal& terminal = start("1\t2\n" "3\x01\b4\n");
  gotoxy(10, 5);
  std::string got;
  for (int i = 0; i < 7; ++i) got += static_cast<char>(stream_getchar());
  EXPECT_EQ(got, std::string("1") + kRefusedKey + "2\n34\n");
  EXPECT_EQ(terminal.beeps(), 2);
  // Only the characters were drawn; Backspace over the refused key took
  // back no echo.
  EXPECT_EQ(row(5, 10, 5), "1234 ");
}

TEST(StandardInputStream, EchoesAtTheCursorWhileTheLineIsTyped) {
  start("77\n");
  textattr(0x1F);
  window(24, 8, 54, 17);
  cputs("|        Enter #              |");
  gotoxy(18, 1);
  // One read is enough to echo both digits: it returns only after the whole line has been typed.
  stream_getchar();
  EXPECT_EQ(row(8, 24 + 17, 2), "77");
  EXPECT_EQ(console_screen().at(24 + 17, 8).attr, 0x1F);
}

TEST(StandardInputStream, LineReadStopsAtItsBufferAndAfterTheLineEnd) {
  start("abcdef\nxy\n");
  char buffer[4] = {'#', '#', '#', '#'};
  // Size 4 holds three characters and the NUL. The rest of the line waits for the following calls,
  // down to a lone line end.
  EXPECT_STREQ(stream_gets(buffer, 4), "abc");
  EXPECT_STREQ(stream_gets(buffer, 4), "def");
  EXPECT_STREQ(stream_gets(buffer, 4), "\n");
  // Room for the NUL alone: the call takes no input, so "xy" is still whole for the last read.
  EXPECT_STREQ(stream_gets(buffer, 1), "");
  buffer[0] = '#';
  stream_gets(buffer, 0);  // nothing, not even the NUL, is written
  EXPECT_EQ(buffer[0], '#');
  EXPECT_STREQ(stream_gets(buffer, 4), "xy\n");
}

TEST(EndOfInput, EveryKeyWaitThrowsInputEnded) {
  start("");
  EXPECT_THROW(wait_for_key(), InputEnded);
  // Without Enter the line is never finished, so the letters already typed do not come back as a
  // result.
  start("abc");
  char buffer[8];
  EXPECT_THROW(edit(buffer, 5), InputEnded);
  start("12");
  EXPECT_THROW(stream_getchar(), InputEnded);
  // A finished line is handed out in full, line end included; only the read after it throws.
  start("1\n");
  EXPECT_EQ(stream_getchar(), '1');
  EXPECT_EQ(stream_getchar(), '\n');
  EXPECT_THROW(stream_getchar(), InputEnded);
}

TEST(Console, KeyWaitsShowTheScreenFirst) {
  ScriptedTerminal& terminal = start("k");
  // Counted after start, so that anything shown during setup does not enter the comparison.
  int before = terminal.shows();
  wait_for_key();
  EXPECT_EQ(terminal.shows(), before + 1);
}

}  // namespace

}  // namespace dugout

#include "entry/number_field.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "console/console.h"

namespace dugout {

namespace {

struct ParseCase {
  const char* taken;
  bool valid;
  float value;
};

TEST(ParseCount, DigitsOnlyEmptyIsZero) {
  const ParseCase cases[] = {
      {"", true, 0.0f},      {"0", true, 0.0f},     {"7", true, 7.0f},     {"0007", true, 7.0f},
      {"12", true, 12.0f},   {"9999", true, 9999.0f}, {"1030", true, 1030.0f},
      {"a", false, 0.0f},    {"-1", false, 0.0f},   {"1.5", false, 0.0f},  {" 1", false, 0.0f},
      {"1 ", false, 0.0f},   {"+3", false, 0.0f},   {"12x4", false, 0.0f}, {"6.2", false, 0.0f},
  };
  for (const ParseCase& c : cases) {
    Count count = parse_count(c.taken);
    EXPECT_EQ(count.valid, c.valid) << '"' << c.taken << '"';
    if (c.valid) {
      EXPECT_EQ(count.value, c.value) << '"' << c.taken << '"';
    }
  }
}

struct StreamCase {
  const char* typed;  // lines as typed, '\n' = Enter
  bool valid;
  float value;
  int next;  // the character the following read of the stream gets
};

// Each case is followed by a line "Z" so that what the field left in the
// stream shows up as the next character read.
TEST(ReadCount, TakesAtMostFourCharactersAndDropsTheRestOfTheLine) {
  const std::string long_tail(78, 'q');
  const std::string longer_tail(79, 'q');
  const std::string typed_long = "1234" + long_tail + "\nZ\n";
  const std::string typed_longer = "1234" + longer_tail + "\nZ\n";
  const StreamCase cases[] = {
      {"\nZ\n", true, 0.0f, 'Z'},
      {"12\nZ\n", true, 12.0f, 'Z'},
      {"0007\nZ\n", true, 7.0f, 'Z'},
      {"12345\nZ\n", true, 1234.0f, 'Z'},
      {"1234x\nZ\n", true, 1234.0f, 'Z'},
      {"12x45\nZ\n", false, 0.0f, 'Z'},
      {"x\nZ\n", false, 0.0f, 'Z'},
      // A refused key (Tab, Ctrl-A, Esc) is no digit: the count is invalid,
      // not the digits around it run together.
      {"1\t2\nZ\n", false, 0.0f, 'Z'},
      {"\x01" "5\nZ\n", false, 0.0f, 'Z'},
      {"12\x1b\nZ\n", false, 0.0f, 'Z'},
      // Taken back by Backspace, it leaves nothing behind.
      {"1\t\b2\nZ\n", true, 12.0f, 'Z'},
      // One 80-byte read takes at most 79 further characters, line end
      // included; one more and the line end is left for the next field.
      {typed_long.c_str(), true, 1234.0f, 'Z'},
      {typed_longer.c_str(), true, 1234.0f, '\n'},
  };
  for (const StreamCase& c : cases) {
    console_init(std::make_unique<ScriptedTerminal>(c.typed));
    Count count = read_count();
    EXPECT_EQ(count.valid, c.valid) << c.typed;
    if (c.valid) {
      EXPECT_EQ(count.value, c.value) << c.typed;
    }
    EXPECT_EQ(stream_getchar(), c.next) << c.typed;
  }
}

TEST(ReadCount, EchoesAtTheCursor) {
  console_init(std::make_unique<ScriptedTerminal>("42\n"));
  window(25, 6, 50, 20);
  gotoxy(8, 4);
  read_count();
  EXPECT_EQ(console_screen().text(9, 32, 3), "42 ");
}

}  // namespace

}  // namespace dugout

// A menu choice read from the standard-input stream: the first character of
// a line, the rest thrown away up to the stream's line buffer.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "console/console.h"
#include "dialogs/idioms.h"

namespace dugout {
namespace {

void start(const std::string& keys) {
  console_init(std::make_unique<ScriptedTerminal>(keys));
  textmode(3);
}

TEST(StandardInputStream, LongMenuLineLeavesItsTailForTheNextRead) {
  // 86 characters with the line end: the choice, 79 thrown away, the rest kept.
  std::string line = "1" + std::string(79, 'x') + "TAIL7\n";
  start(line);
  EXPECT_EQ(read_menu_choice(18, 9), '1');
  char buffer[80];
  EXPECT_STREQ(stream_gets(buffer, sizeof buffer), "TAIL7\n");
}

TEST(StandardInputStream, ShortMenuLineIsReadWhole) {
  start("2 and more\n3\n");
  EXPECT_EQ(read_menu_choice(18, 9), '2');
  EXPECT_EQ(read_menu_choice(18, 9), '3');
}

TEST(StandardInputStream, EmptyLinesAreSkippedAndABlankIsAChoice) {
  start("\n\n 4\n");
  EXPECT_EQ(read_menu_choice(18, 9), ' ');
}

}  // namespace
}  // namespace dugout

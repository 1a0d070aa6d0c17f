// The framed screen every dialog starts from, on the in-memory console.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "console/console.h"
#include "dialogs/idioms.h"

namespace dugout {
namespace {

// Row comes first here and in text(), while at() takes the column first.
std::string row(int y, int x = 1, int width = kScreenColumns) { return console_screen().text(y, x, width); }

TEST(FramedScreen, FillsRowsOneToTwentyFourWithoutScrollingAndLeavesRowTwentyFive) {
  console_init(std::make_unique<ScriptedTerminal>(""));
  textmode(3);
  // Differs from the frame's 0x71, so row 25 would show if clear_scr had recoloured it.
  textattr(0x4F);
  gotoxy(1, 25);
  // One short of the full width, so the text ends before the last cell of the row.
  cputs(std::string(79, '*').c_str());
  clear_scr();
  const std::string rule(80, '-');
  const std::string side = "|" + std::string(78, ' ') + "|";
  EXPECT_EQ(row(1), rule);
  for (int y = 2; y <= 23; ++y) EXPECT_EQ(row(y), side) << y;
  EXPECT_EQ(row(24), rule);
  for (int y = 1; y <= 24; ++y)
    for (int x = 1; x <= 80; ++x) ASSERT_EQ(console_screen().at(x, y).attr, 0x71) << x << "," << y;
  // Had the frame scrolled the screen, the stars would have moved up from this row.
  EXPECT_EQ(row(25, 1, 79), std::string(79, '*'));
  EXPECT_EQ(console_screen().at(1, 25).attr, 0x4F);
  EXPECT_EQ(console_cursor_x(), 1);
  EXPECT_EQ(console_cursor_y(), 25);
}

}  // namespace
}  // namespace dugout

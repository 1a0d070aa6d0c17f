/*
 * Checks that the notice for a too small terminal is broken into lines that fit the given columns
 * and rows.
 */
#include "console/size_notice.h"

#include <gtest/gtest.h>

namespace dugout {

namespace {

TEST(SizeNotice, WideEnoughTerminalGetsTheWholeSentence) {
  std::vector<std::string> expected = {"Dugout needs a terminal of at least 80 x 25 characters",
                                       "(this one is 79 x 24)"};
  EXPECT_EQ(size_notice_lines(79, 24), expected);
}

TEST(SizeNotice, NarrowTerminalBreaksAtBlanks) {
  // "Dugout needs a" has 14 characters and " terminal" would make 23, over the 17 allowed; "(this
  // one is 17 x" fills the width exactly.
  std::vector<std::string> expected = {"Dugout needs a", "terminal of at", "least 80 x 25", "characters",
                                       "(this one is 17 x", "10)"};
  EXPECT_EQ(size_notice_lines(17, 10), expected);
}

TEST(SizeNotice, TinyTerminalKeepsWithinItsCells) {
  // These widths are below the ten letters of "characters", so breaking at blanks alone cannot be
  // enough.
  for (int columns : {1, 3, 8}) {
    for (int rows : {1, 2, 5}) {
      std::vector<std::string> lines = size_notice_lines(columns, rows);
      EXPECT_LE(lines.size(), static_cast<std::size_t>(rows));
      for (const std::string& line : lines) EXPECT_LE(line.size(), static_cast<std::size_t>(columns));
    }
  }
  EXPECT_TRUE(size_notice_lines(0, 0).empty());
}

}  // namespace

}  // namespace dugout

// A graphics page's texts and boxes laid out as plain text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/title_plain.h"

namespace dugout {

namespace {

// 25 rows of 80 cells; the tests replace equal lengths, so rows keep their width.
std::vector<std::string> blank_screen() { return std::vector<std::string>(25, std::string(80, ' ')); }

TEST(PlainRows, TextsAreCentredOnTheirPointsColumn) {
  PageSketch sketch;
  // Eight page units make one cell. The start column fits x / 8 - (length - 1) / 2 in whole
  // numbers: "EVEN" starts at 40 - 1 = 39, "CUT" at -1 and so loses its C.
  sketch.texts = {{320, 0, "ODD"}, {320, 8, "EVEN"}, {0, 16, "CUT"}, {639, 24, "END"}};
  std::vector<std::string> expected = blank_screen();
  expected[0].replace(39, 3, "ODD");
  expected[1].replace(39, 4, "EVEN");
  expected[2].replace(0, 2, "UT");
  expected[3].replace(78, 2, "EN");
  EXPECT_EQ(plain_rows(sketch), expected);
}

TEST(PlainRows, RowsRoundToTheNearestAndOffPageTextsVanish) {
  PageSketch sketch;
  // Row 3 / 8 rounds to 0 and 4 / 8 to 1; -40 and 400 fall on rows -5 and 50, outside the page.
  sketch.texts = {{0, 3, "A"}, {8, 4, "B"}, {16, -40, "GONE"}, {24, 400, "GONE"}};
  std::vector<std::string> expected = blank_screen();
  expected[0][0] = 'A';
  expected[1][1] = 'B';
  EXPECT_EQ(plain_rows(sketch), expected);
}

TEST(PlainRows, ControlAndNonAsciiBytesAreShownAsQuestionMarks) {
  PageSketch sketch;
  sketch.texts = {{320, 80, std::string{'A', '\a', '\t', 'B', '\x7f', '\xe9', 'Z'}}};
  std::vector<std::string> expected = blank_screen();
  expected[10].replace(37, 7, "A??B??Z");
  EXPECT_EQ(plain_rows(sketch), expected);
}

TEST(PlainRows, BoxesAreFramedAndCutAtTheEdges) {
  PageSketch sketch;
  // Boxes are given by two corners, both included: 16 to 48 covers columns 2 to 6. The second box
  // starts at column 75, row 23, and its far edges are off the page, so they are not drawn.
  sketch.boxes = {{16, 8, 48, 24}, {600, 180, 9000, 9000}};
  std::vector<std::string> expected = blank_screen();
  expected[1].replace(2, 5, "+---+");
  expected[2].replace(2, 5, "|   |");
  expected[3].replace(2, 5, "+---+");
  expected[23].replace(75, 5, "+----");
  expected[24].replace(75, 5, "|    ");
  EXPECT_EQ(plain_rows(sketch), expected);
}

}  // namespace

}  // namespace dugout

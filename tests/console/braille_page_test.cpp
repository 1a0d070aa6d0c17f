// The graphics page as braille cells: which dot each pixel raises.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/title_page.h"

namespace dugout {

namespace {

// A page drawn as text art: '.' is colour 0, a digit that colour, '#' blue.
Bitmap page_from(const std::vector<std::string>& art) {
  Bitmap page;
  page.height = static_cast<int>(art.size());
  page.width = static_cast<int>(art.front().size());
  page.pixels.clear();
  for (const std::string& row : art)
    for (char ch : row) page.pixels.push_back(static_cast<std::uint8_t>(ch == '#' ? 1 : ch == '.' ? 0 : ch - '0'));
  return page;
}

const std::string kBlankCell = "⠀";

std::string blanks(int cells) {
  std::string row;
  for (int i = 0; i < cells; ++i) row += kBlankCell;
  return row;
}

void set_pixel(Bitmap& page, int x, int y, std::uint8_t colour) {
  page.pixels[static_cast<std::size_t>(y * page.width + x)] = colour;
}

TEST(BrailleRows, SmallPageGivesOneDotPerPixel) {
  const Bitmap page = page_from({
      "#...",
      ".#..",
      "..#.",
      "...#",
      "#..#",
      "....",
      "....",
      "####",
  });
  std::vector<std::string> rows = braille_rows(page);
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0], "⠑⢄" + blanks(78));
  EXPECT_EQ(rows[1], "⣁⣈" + blanks(78));
  for (std::size_t row = 2; row < rows.size(); ++row) EXPECT_EQ(rows[row], blanks(80)) << row;
}

TEST(BrailleRows, EveryColourButTheBackgroundRaisesADot) {
  // Mostly grey, so grey is the background and black is ink.
  const Bitmap page = page_from({
      "7707",
      "7177",
      "7777",
      "7737",
  });
  std::vector<std::string> rows = braille_rows(page);
  EXPECT_EQ(rows[0], "⠐⡁" + blanks(78));
}

TEST(BrailleRows, FullPageGivesEachDotFourByTwoPixels) {
  Bitmap page;
  std::fill(page.pixels.begin(), page.pixels.end(), std::uint8_t{7});
  struct Ink {
    int x, y;
  };
  // Dot 1 and dot 5 of the first cell, dot 1 of the second, dot 8 of the last.
  const Ink ink[] = {{0, 0}, {3, 1}, {5, 3}, {8, 0}, {639, 199}};
  for (const Ink& at : ink) set_pixel(page, at.x, at.y, 1);
  std::vector<std::string> rows = braille_rows(page);
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0], "⠑⠁" + blanks(78));
  for (std::size_t row = 1; row < 24; ++row) EXPECT_EQ(rows[row], blanks(80)) << row;
  EXPECT_EQ(rows[24], blanks(79) + "⢀");
}

TEST(BrailleRows, PlainPageIsAllBlankCells) {
  const std::uint8_t colours[] = {0, 7};
  for (std::uint8_t colour : colours) {
    Bitmap page;
    std::fill(page.pixels.begin(), page.pixels.end(), colour);
    EXPECT_EQ(braille_rows(page), std::vector<std::string>(25, blanks(80))) << int{colour};
  }
}

TEST(BrailleRows, PageShorterThanItsSizeIsReadAsFarAsItGoes) {
  Bitmap page;
  page.pixels.resize(3);
  page.pixels[1] = 1;
  std::vector<std::string> rows = braille_rows(page);
  EXPECT_EQ(rows[0], "⠁" + blanks(79));
}

}  // namespace

}  // namespace dugout

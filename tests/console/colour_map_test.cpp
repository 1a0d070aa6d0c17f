#include "console/colour_map.h"

#include <gtest/gtest.h>

namespace dugout {

namespace {

TEST(ColourMap, DosColoursToAnsiPalette) {
  // DOS: 0 black 1 blue 2 green 3 cyan 4 red 5 magenta 6 brown 7 light grey,
  // 8-15 their bright forms. ANSI: 0 black 1 red 2 green 3 yellow 4 blue
  // 5 magenta 6 cyan 7 white, 8-15 bright.
  const int ansi[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int dos = 0; dos < 16; ++dos) EXPECT_EQ(dos_to_ansi(dos), ansi[dos]) << dos;
}

struct Case {
  int attr;
  int colours;
  CellStyle style;
};

TEST(ColourMap, CellStyles) {
  const Case table[] = {
      // The five colour roles on a 16-colour terminal.
      {0x71, 16, {4, 7, false, false}},
      {0x1F, 16, {15, 4, false, false}},
      {0x2F, 16, {15, 2, false, false}},
      {0x4F, 16, {15, 1, false, false}},
      {0x70, 16, {0, 7, false, false}},
      {0x07, 256, {7, 0, false, false}},
      {0x3E, 16, {11, 6, false, false}},
      // 8 colours: bright foregrounds as bold.
      {0x1F, 8, {7, 4, true, false}},
      {0x4F, 8, {7, 1, true, false}},
      {0x71, 8, {4, 7, false, false}},
      {0x08, 8, {0, 0, true, false}},
      // The blink bit is not shown.
      {0xF1, 16, {4, 7, false, false}},
      // No colours: light backgrounds in reverse video.
      {0x70, 0, {-1, -1, false, true}},
      {0x1F, 0, {-1, -1, true, true}},
      {0x07, 0, {-1, -1, false, false}},
  };
  for (const Case& row : table) {
    CellStyle style = cell_style(static_cast<std::uint8_t>(row.attr), row.colours);
    EXPECT_EQ(style, row.style) << std::hex << row.attr << " with " << std::dec << row.colours;
  }
}

}  // namespace

}  // namespace dugout

#include <array>
#include <cstddef>
#include <cstdint>

#include "base/utf8.h"
#include "console/screen.h"
#include "console/title_page.h"

namespace dugout {

namespace {

constexpr int kDotColumns = 2;  // dots across one braille cell
constexpr int kDotRows = 4;     // dots down one braille cell
constexpr char32_t kBrailleBlank = 0x2800;

// Bit of each dot in the braille block, by dot row and dot column: dots 1-3
// and 4-6 run down the two columns, dots 7 and 8 were added below them later.
constexpr std::uint8_t kDotBit[kDotRows][kDotColumns] = {
    {0x01, 0x08}, {0x02, 0x10}, {0x04, 0x20}, {0x40, 0x80}};

// The colour most pixels have: the title's ink is thin strokes on a filled page.
std::uint8_t background_of(const Bitmap& page) {
  std::array<std::size_t, 256> count{};
  for (std::uint8_t pixel : page.pixels) ++count[pixel];
  std::size_t best = 0;
  for (std::size_t colour = 1; colour < count.size(); ++colour)
    if (count[colour] > count[best]) best = colour;
  return static_cast<std::uint8_t>(best);
}

int ceil_div(int a, int b) { return (a + b - 1) / b; }

}  // namespace

std::vector<std::string> braille_rows(const Bitmap& page) {
  const int dots_across = kScreenColumns * kDotColumns;
  const int dots_down = kScreenRows * kDotRows;
  const int width = page.width > 0 ? page.width : 0;
  const int height = page.height > 0 ? page.height : 0;
  // A page whose pixel vector is shorter than it claims is read only as far as it goes.
  const auto pixel_count = static_cast<long>(page.pixels.size());
  const int block_w = width > dots_across ? ceil_div(width, dots_across) : 1;
  const int block_h = height > dots_down ? ceil_div(height, dots_down) : 1;
  const std::uint8_t background = background_of(page);

  std::vector<std::uint8_t> cells(kScreenColumns * kScreenRows, 0);
  for (int y = 0; y < height; ++y) {
    const int dot_y = y / block_h;
    for (int x = 0; x < width; ++x) {
      const long at = static_cast<long>(y) * width + x;
      if (at >= pixel_count) break;
      if (page.pixels[static_cast<std::size_t>(at)] == background) continue;
      const int dot_x = x / block_w;
      if (dot_x >= dots_across || dot_y >= dots_down) continue;
      cells[static_cast<std::size_t>((dot_y / kDotRows) * kScreenColumns + dot_x / kDotColumns)] |=
          kDotBit[dot_y % kDotRows][dot_x % kDotColumns];
    }
  }

  std::vector<std::string> rows(kScreenRows);
  for (int row = 0; row < kScreenRows; ++row) {
    rows[row].reserve(kScreenColumns * 3);
    for (int column = 0; column < kScreenColumns; ++column)
      append_utf8(rows[row], kBrailleBlank + cells[static_cast<std::size_t>(row * kScreenColumns + column)]);
  }
  return rows;
}

}  // namespace dugout

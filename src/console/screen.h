// The screen as a value: 80 x 25 cells, each a code page 437 byte and an
// attribute (bits 0-3 foreground, 4-6 background, 7 blink).
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace dugout {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  bool operator==(const Cell&) const = default;
};

class Screen {
 public:
  // x is 1..80, y is 1..25.
  Cell& at(int x, int y) { return cells_[index(x, y)]; }
  const Cell& at(int x, int y) const { return cells_[index(x, y)]; }
  // The bytes of row y from column x, `width` cells long (to the row's end by default).
  std::string text(int y, int x = 1, int width = kScreenColumns) const;
  void fill(Cell cell) { cells_.fill(cell); }
  bool operator==(const Screen&) const = default;

 private:
  static int index(int x, int y) { return (y - 1) * kScreenColumns + (x - 1); }
  std::array<Cell, kScreenColumns * kScreenRows> cells_{};
};

}  // namespace dugout

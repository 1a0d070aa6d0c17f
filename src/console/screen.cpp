/*
 * Reads a run of cells in one row as bytes, stopping at column 80.
 */
#include "console/screen.h"

namespace dugout {

std::string Screen::text(int y, int x, int width) const {
  std::string out;
  for (int col = x; col < x + width && col <= kScreenColumns; ++col) out += static_cast<char>(at(col, y).ch);
  return out;
}

}  // namespace dugout

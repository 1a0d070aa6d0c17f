/*
 * Draws points and lines into a page's pixel array and swaps colours in it. draw_line first cuts
 * the line with clip_to, then walks it and hands its pixels to plot, which makes the final bounds
 * check. Clipping therefore bounds the length of the walk, while plot guards the memory.
 */
#include "console/title_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace dugout {

namespace {

// Cuts the line to the part that can reach the page (Liang-Barsky), so that
// the walk below never runs longer than the page is wide or tall. False when
// nothing of it is near the page.
bool clip_to(const Bitmap& page, int margin, double& x0, double& y0, double& x1, double& y1) {
  // The margin is half the line's thickness, so a line just off the page is kept when its widened
  // edge still reaches in.
  const double low_x = -margin, low_y = -margin;
  const double high_x = page.width - 1 + margin, high_y = page.height - 1 + margin;
  const double dx = x1 - x0, dy = y1 - y0;
  double enter = 0.0, leave = 1.0;
  // A point at fraction t of the line is inside a side when p * t <= q. Negative p means the line
  // enters through that side, positive p that it leaves. From x = -10 to 10 with no margin, the
  // left side gives t = -10 / -20 = 0.5, so the line starts at x = 0.
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - low_x, high_x - x0, y0 - low_y, high_y - y0};
  for (int side = 0; side < 4; ++side) {
    if (p[side] == 0.0) {
      if (q[side] < 0.0) return false;
      continue;
    }
    const double t = q[side] / p[side];
    if (p[side] < 0.0)
      enter = std::max(enter, t);
    else
      leave = std::min(leave, t);
    if (enter > leave) return false;
  }
  // The new start is held back until the end is computed, because the end is still measured from
  // the old x0 and y0.
  const double start_x = x0 + enter * dx, start_y = y0 + enter * dy;
  x1 = x0 + leave * dx;
  y1 = y0 + leave * dy;
  x0 = start_x;
  y0 = start_y;
  return true;
}

}  // namespace

void plot(Bitmap& page, int x, int y, std::uint8_t colour) {
  if (x < 0 || y < 0 || x >= page.width || y >= page.height) return;
  const auto at = static_cast<std::size_t>(y) * static_cast<std::size_t>(page.width) + static_cast<std::size_t>(x);
  // Also covers a pixel array shorter than width times height.
  if (at < page.pixels.size()) page.pixels[at] = colour;
}

void draw_line(Bitmap& page, int from_x, int from_y, int to_x, int to_y, int thickness, std::uint8_t colour) {
  // Integer division gives the pixels added on each side: 0 for thickness 1, 1 for 3.
  const int half = std::clamp(thickness, 1, 9) / 2;
  double ax = from_x, ay = from_y, bx = to_x, by = to_y;
  if (!clip_to(page, half, ax, ay, bx, by)) return;
  const int x0 = static_cast<int>(std::lround(ax)), y0 = static_cast<int>(std::lround(ay));
  const int x1 = static_cast<int>(std::lround(bx)), y1 = static_cast<int>(std::lround(by));
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const bool wide = dx >= -dy;
  const int step_x = x0 < x1 ? 1 : -1;
  const int step_y = y0 < y1 ? 1 : -1;
  // Bresenham's walk; the error term decides which axis steps next.
  int error = dx + dy;
  // The end test comes after plotting, so a line of a single point still draws it.
  for (int x = x0, y = y0;;) {
    for (int offset = -half; offset <= half; ++offset) {
      if (wide)
        plot(page, x, y + offset, colour);
      else
        plot(page, x + offset, y, colour);
    }
    if (x == x1 && y == y1) break;
    // Both tests below use this one value, so a pass may step on both axes and move diagonally.
    const int doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      x += step_x;
    }
    if (doubled <= dx) {
      error += dx;
      y += step_y;
    }
  }
}

void recolour(Bitmap& page, std::uint8_t from, std::uint8_t to) {
  std::replace(page.pixels.begin(), page.pixels.end(), from, to);
}

}  // namespace dugout

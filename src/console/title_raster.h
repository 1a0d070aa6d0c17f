// Pixel drawing on a graphics page. Everything is clipped to the page, so a
// text or line running off its edge costs nothing and touches no memory
// outside it.
#pragma once

#include <cstdint>

#include "console/terminal.h"

namespace dugout {

void plot(Bitmap& page, int x, int y, std::uint8_t colour);

// A straight line through both end points. A thickness of 3 widens it by a
// pixel on each side across its run: up and down for a line that is more wide
// than tall, left and right otherwise. Thicknesses are taken as 1 to 9.
void draw_line(Bitmap& page, int x0, int y0, int x1, int y1, int thickness, std::uint8_t colour);

// Turns every pixel of colour `from` into `to`.
void recolour(Bitmap& page, std::uint8_t from, std::uint8_t to);

}  // namespace dugout

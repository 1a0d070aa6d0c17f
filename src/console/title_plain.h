// The plain-text picture of a graphics page: what was drawn on it, laid out
// on the 80 x 25 text screen, for terminals that cannot show braille cells.
#pragma once

#include <string>
#include <vector>

// A text drawn centred on its point (x, y), in page pixels.
struct PlacedText {
  int x = 0;
  int y = 0;
  std::string text;
};

// A rectangle's corners in page pixels.
struct PlacedBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct PageSketch {
  int width = 640;
  int height = 200;
  std::vector<PlacedBox> boxes;
  std::vector<PlacedText> texts;
};

// 25 rows of exactly 80 ASCII characters. A page pixel column x falls in text
// column x * 80 / width; a pixel row y on the nearest text row. Boxes are drawn
// first as '+', '-' and '|' frames, then each text centred on its point's
// column (cut at the screen's edges, anything but printable ASCII shown as
// '?'), later texts over earlier ones.
std::vector<std::string> plain_rows(const PageSketch& sketch);

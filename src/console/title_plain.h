// The plain-text picture of a graphics page: what was drawn on it, laid out
// on the 80 x 25 text screen, for terminals that cannot show braille cells.
#pragma once

#include <string>
#include <vector>

namespace dugout {

// A text drawn centred on its point (x, y), in page pixels.
struct PlacedText {
  int x = 0;
  int y = 0;
  std::string text;
  int width = 0;   // of the drawn strokes, in page pixels (0 without fonts)
  int height = 0;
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

// Braille rows of the page (braille_rows) with every text drawn smaller than
// braille can show -- under kLegibleHeight pixels high -- laid over as plain
// characters centred on its point, its strokes cleared around it.
inline constexpr int kLegibleHeight = 10;
std::vector<std::string> braille_rows_with_small_texts(const std::vector<std::string>& braille,
                                                       const PageSketch& sketch);

}  // namespace dugout

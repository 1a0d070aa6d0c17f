// A stroked font for the graphics page: Hershey glyphs read from Debian's
// hershey-fonts-data, held as plain strokes so drawing needs no library.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "console/terminal.h"

namespace dugout {

class StrokeFont {
 public:
  // Loads the named font (a .jhf file of hershey-fonts-data, e.g. "rowmant")
  // at `pixels_per_unit`, the size a font unit has on the page at scale 1.
  // nullptr when the file is missing or unreadable.
  static std::unique_ptr<StrokeFont> load(const char* name, double pixels_per_unit);

  // Width of `text` at scale 1 in pixels: the sum of the glyphs' advances,
  // side bearings included. Bytes the font has no glyph for take no room.
  double width(std::string_view text) const;
  // Height of the capitals, baseline to top, at scale 1 in pixels.
  double cap_height() const { return cap_units_ * unit_; }

  // Strokes `text` with its left edge at `left` and its baseline at
  // `baseline`, widths scaled by `scale_x` and heights by `scale_y`.
  void draw(Bitmap& page, std::string_view text, double left, double baseline, double scale_x, double scale_y,
            std::uint8_t colour) const;

 private:
  struct Point {
    int x = 0;
    int y = 0;  // font units up from the baseline
  };
  struct Glyph {
    int advance = 0;
    std::vector<std::vector<Point>> strokes;
  };

  StrokeFont() = default;
  std::array<Glyph, 256> glyphs_{};
  double unit_ = 1.0;
  int cap_units_ = 0;
};

}  // namespace dugout

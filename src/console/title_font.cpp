/*
 * Copies a Hershey font out of the C library into plain strokes, then measures and draws text from
 * that copy. load fills one glyph per byte value and works out the capitals' height; the library's
 * font is freed before it returns. width and draw both look glyphs up by byte and scale font units
 * by unit_, so measured and drawn sizes agree at scale 1.
 */
#include "console/title_font.h"

// libhersheyfont is a C library whose header does not say so itself.
extern "C" {
#include <hersheyfont.h>
}

#include <algorithm>
#include <cmath>

#include "console/title_raster.h"

namespace dugout {

namespace {

// Hershey Roman capitals stand 21 units above the baseline; a font whose
// capitals cannot be measured is taken to be drawn on that grid too.
constexpr int kHersheyCapUnits = 21;

// Ties the C font to the scope of load, so the early return, the normal return and an exception
// while copying all free it.
struct FontFile {
  hershey_font* font;
  ~FontFile() {
    if (font) hershey_font_free(font);
  }
};

// Clamping first keeps the rounded value within int, since converting an out-of-range double would
// be undefined.
int to_pixel(double value) { return static_cast<int>(std::lround(std::clamp(value, -1e6, 1e6))); }

}  // namespace

std::unique_ptr<StrokeFont> StrokeFont::load(const char* name, double pixels_per_unit) {
  FontFile file{hershey_font_load(name)};
  if (!file.font) return nullptr;
  std::unique_ptr<StrokeFont> result(new StrokeFont());
  result->unit_ = pixels_per_unit;
  for (int code = 0; code < 256; ++code) {
    const hershey_glyph* source = &file.font->glyphs[code];
    Glyph& glyph = result->glyphs_[static_cast<std::size_t>(code)];
    glyph.advance = source->width;
    for (const hershey_path* path = source->paths; path; path = path->next) {
      std::vector<Point> stroke;
      stroke.reserve(path->nverts);
      for (unsigned i = 0; i < path->nverts; ++i) stroke.push_back(Point{path->verts[i].x, path->verts[i].y});
      glyph.strokes.push_back(std::move(stroke));
    }
    // The highest point of A to Z becomes the height of capitals; starting from 0, points below
    // the baseline never count.
    if (code >= 'A' && code <= 'Z')
      for (const auto& stroke : glyph.strokes)
        for (const Point& point : stroke) result->cap_units_ = std::max(result->cap_units_, point.y);
  }
  if (result->cap_units_ == 0) result->cap_units_ = kHersheyCapUnits;
  return result;
}

double StrokeFont::width(std::string_view text) const {
  long units = 0;
  // Reading as unsigned char keeps bytes from 128 up as indexes 128 to 255 instead of negative
  // ones.
  for (unsigned char ch : text) units += glyphs_[ch].advance;
  return static_cast<double>(units) * unit_;
}

void StrokeFont::draw(Bitmap& page, std::string_view text, double left, double baseline, double scale_x,
                      double scale_y, std::uint8_t colour) const {
  const double step_x = unit_ * scale_x;
  const double step_y = unit_ * scale_y;
  double pen = left;
  for (unsigned char ch : text) {
    const Glyph& glyph = glyphs_[ch];
    auto x_of = [&](const Point& point) { return to_pixel(pen + point.x * step_x); };
    auto y_of = [&](const Point& point) { return to_pixel(baseline - point.y * step_y); };
    for (const auto& stroke : glyph.strokes) {
      // A stroke of one point has no segment for the loop below to draw, so it is plotted as a
      // dot.
      if (stroke.size() == 1) plot(page, x_of(stroke[0]), y_of(stroke[0]), colour);
      for (std::size_t i = 1; i < stroke.size(); ++i)
        draw_line(page, x_of(stroke[i - 1]), y_of(stroke[i - 1]), x_of(stroke[i]), y_of(stroke[i]), 1, colour);
    }
    // The pen stays a double and is rounded per point, so rounding errors do not add up along the
    // text.
    pen += glyph.advance * step_x;
  }
}

}  // namespace dugout

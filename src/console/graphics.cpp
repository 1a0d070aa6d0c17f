#include "console/graphics.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string_view>

#include "console/console.h"
#include "console/title_font.h"
#include "console/title_page.h"
#include "console/title_plain.h"
#include "console/title_raster.h"

namespace dugout {

namespace {

constexpr int kDriverDetect = 0;
constexpr int kDriverEga = 3;
constexpr int kModeEgaLow = 0;  // 640 x 200, 16 colours
constexpr int kPageWidth = 640;
constexpr int kPageHeight = 200;
constexpr int kColourMask = 0x0F;
constexpr int kWhite = 15;
constexpr int kTriplexFont = 1;
constexpr int kNaturalCharSize = 4;  // the fixed size at which a stroked font has its own size

enum Justify { kLeftOrBottom = 0, kCentre = 1, kRightOrTop = 2 };

// The triplex font keeps the Hershey grid as pixels; the small font is a
// third of that, so that its capitals stand 7 pixels high, and the credit
// line at double width still fits the page.
struct Fonts {
  std::unique_ptr<StrokeFont> triplex = StrokeFont::load("rowmant", 1.0);
  std::unique_ptr<StrokeFont> small = StrokeFont::load("rowmans", 1.0 / 3.0);
};

// Loaded once: the files do not change while the program runs, and the
// title is drawn again only if graphics is opened again.
const Fonts& fonts() {
  static const Fonts loaded;
  return loaded;
}

struct Graphics {
  bool open = false;
  Bitmap page;
  PageSketch sketch;
  int colour = kWhite;
  int background = 0;
  int thickness = 1;
  int font = 0;
  int char_size = 0;
  int mult_x = 1, div_x = 1, mult_y = 1, div_y = 1;
  int justify_x = kLeftOrBottom;
  int justify_y = kRightOrTop;
};

Graphics& graphics() {
  static Graphics state;
  return state;
}

const StrokeFont* current_font() {
  const Fonts& loaded = fonts();
  return graphics().font == kTriplexFont ? loaded.triplex.get() : loaded.small.get();
}

double scale_x() {
  const Graphics& g = graphics();
  if (g.char_size != 0) return static_cast<double>(g.char_size) / kNaturalCharSize;
  return static_cast<double>(g.mult_x) / g.div_x;
}

double scale_y() {
  const Graphics& g = graphics();
  if (g.char_size != 0) return static_cast<double>(g.char_size) / kNaturalCharSize;
  return static_cast<double>(g.mult_y) / g.div_y;
}

int whole_pixels(double value) { return static_cast<int>(std::lround(std::clamp(value, 0.0, double{INT_MAX / 2}))); }

// Where a justified text of the given size starts: the shift of its left edge
// (or baseline) from the point it is placed at.
double justify_shift(int justify, double size) {
  if (justify == kCentre) return -size / 2.0;
  if (justify == kRightOrTop) return -size;
  return 0.0;
}

}  // namespace

void detectgraph(int* driver, int* mode) {
  // The one page a text terminal can show is the EGA's 640 x 200.
  if (driver) *driver = kDriverEga;
  if (mode) *mode = kModeEgaLow;
}

void initgraph(int* driver, int* mode, const char*) {
  if (driver && *driver == kDriverDetect) detectgraph(driver, mode);
  Graphics& g = graphics();
  g = Graphics{};
  g.page.width = kPageWidth;
  g.page.height = kPageHeight;
  g.page.pixels.assign(static_cast<std::size_t>(kPageWidth) * kPageHeight, 0);
  g.sketch.width = kPageWidth;
  g.sketch.height = kPageHeight;
  g.open = true;
  console_set_graphics(&g.page);
}

void closegraph() {
  Graphics& g = graphics();
  if (!g.open) return;
  console_set_graphics(nullptr);
  g = Graphics{};
}

void settextjustify(int horizontal, int vertical) {
  Graphics& g = graphics();
  g.justify_x = std::clamp(horizontal, 0, 2);
  g.justify_y = std::clamp(vertical, 0, 2);
}

void settextstyle(int font, int, int char_size) {
  Graphics& g = graphics();
  g.font = font;
  g.char_size = std::clamp(char_size, 0, 10);
}

void setusercharsize(int mult_x, int div_x, int mult_y, int div_y) {
  // A zero or negative divisor (a text measured without its font) would
  // divide by zero or mirror the text: the factors stay as they were.
  if (div_x <= 0 || div_y <= 0 || mult_x < 0 || mult_y < 0) return;
  Graphics& g = graphics();
  g.mult_x = mult_x;
  g.div_x = div_x;
  g.mult_y = mult_y;
  g.div_y = div_y;
}

int textwidth(const char* text) {
  const StrokeFont* font = current_font();
  if (!font || !text) return 0;
  return whole_pixels(font->width(text) * scale_x());
}

int textheight(const char*) {
  const StrokeFont* font = current_font();
  if (!font) return 0;
  return whole_pixels(font->cap_height() * scale_y());
}

void setbkcolor(int colour) {
  Graphics& g = graphics();
  const int next = colour & kColourMask;
  if (g.open) recolour(g.page, static_cast<std::uint8_t>(g.background), static_cast<std::uint8_t>(next));
  g.background = next;
}

void setcolor(int colour) { graphics().colour = colour & kColourMask; }

void setlinestyle(int, unsigned, int thickness) { graphics().thickness = thickness >= 3 ? 3 : 1; }

void rectangle(int left, int top, int right, int bottom) {
  Graphics& g = graphics();
  if (!g.open) return;
  const auto colour = static_cast<std::uint8_t>(g.colour);
  draw_line(g.page, left, top, right, top, g.thickness, colour);
  draw_line(g.page, left, bottom, right, bottom, g.thickness, colour);
  draw_line(g.page, left, top, left, bottom, g.thickness, colour);
  draw_line(g.page, right, top, right, bottom, g.thickness, colour);
  g.sketch.boxes.push_back(PlacedBox{left, top, right, bottom});
}

void outtextxy(int x, int y, const char* text) {
  Graphics& g = graphics();
  if (!g.open || !text) return;
  const std::string_view shown(text);
  const StrokeFont* font = current_font();
  double width = 0.0, height = 0.0;
  if (font) {
    width = font->width(shown) * scale_x();
    height = font->cap_height() * scale_y();
    const double left = x + justify_shift(g.justify_x, width);
    // Page rows grow downwards: a top-justified text hangs below its point.
    const double baseline = y - justify_shift(g.justify_y, height);
    font->draw(g.page, shown, left, baseline, scale_x(), scale_y(), static_cast<std::uint8_t>(g.colour));
  }
  const double centre_x = x + justify_shift(g.justify_x, width) + width / 2.0;
  const double centre_y = y - justify_shift(g.justify_y, height) - height / 2.0;
  g.sketch.texts.push_back(
      PlacedText{static_cast<int>(std::lround(centre_x)), static_cast<int>(std::lround(centre_y)), std::string(shown),
                 static_cast<int>(std::lround(width)), static_cast<int>(std::lround(height))});
}

std::vector<std::string> plain_title_rows() {
  const Graphics& g = graphics();
  if (!g.open) return plain_rows(PageSketch{});
  return plain_rows(g.sketch);
}

std::vector<std::string> title_rows(const Bitmap& page) {
  const Graphics& g = graphics();
  return braille_rows_with_small_texts(braille_rows(page), g.open ? g.sketch : PageSketch{});
}

bool stroked_fonts_available() {
  const Fonts& loaded = fonts();
  return loaded.triplex && loaded.small;
}

}  // namespace dugout

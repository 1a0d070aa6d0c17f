/*
 * Turns a sketch of placed boxes and texts into rows for a text terminal, in two ways. plain_rows
 * paints characters on a blank TextPage, boxes before texts. braille_rows_with_small_texts starts
 * from finished braille rows, splits them into cells, replaces the small texts and joins the cells
 * again. Both scale page pixels to the 80 x 25 grid, but they round rows differently.
 */
#include "console/title_plain.h"

#include <algorithm>

#include "console/screen.h"

namespace dugout {

namespace {

// A grid of characters addressed in page pixels. Drawing goes through put, which drops cells off
// the screen, so frame and centred need no clipping of their own.
class TextPage {
 public:
  // A width or height below 1 is taken as 1, because column_of and row_of divide by them.
  explicit TextPage(const PageSketch& sketch)
      : width_(std::max(sketch.width, 1)),
        height_(std::max(sketch.height, 1)),
        rows_(kScreenRows, std::string(kScreenColumns, ' ')) {}

  // Pixel coordinates to text cells; the screen has fewer rows than columns
  // per pixel, so rows round to the nearest and columns take the cell a pixel
  // lies in, which keeps a text below a box's bottom edge off that edge.
  int column_of(int x) const { return static_cast<int>(static_cast<long>(x) * kScreenColumns / width_); }
  // Adding half the height before dividing rounds to the nearest row: on a page 200 high, y = 12
  // gives (300 + 100) / 200 = 2, where plain division would give 1.
  int row_of(int y) const {
    return static_cast<int>((static_cast<long>(y) * kScreenRows + height_ / 2) / height_);
  }

  void put(int column, int row, char ch) {
    if (column < 0 || column >= kScreenColumns || row < 0 || row >= kScreenRows) return;
    rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = ch;
  }

  // The corners may come in either order, as min and max sort them. The '+' signs go last because
  // both edge loops have already written to the corner cells.
  void frame(const PlacedBox& box) {
    int left = column_of(std::min(box.left, box.right));
    int right = column_of(std::max(box.left, box.right));
    int top = row_of(std::min(box.top, box.bottom));
    int bottom = row_of(std::max(box.top, box.bottom));
    for (int column = left; column <= right; ++column) {
      put(column, top, '-');
      put(column, bottom, '-');
    }
    for (int row = top; row <= bottom; ++row) {
      put(left, row, '|');
      put(right, row, '|');
    }
    put(left, top, '+');
    put(right, top, '+');
    put(left, bottom, '+');
    put(right, bottom, '+');
  }

  // With 5 letters at column 40 the text starts at 40 - 2 = 38 and ends at 42. With 4 letters it
  // runs from 39 to 42, so the odd cell falls to the right of the point.
  void centred(const PlacedText& placed) {
    const int length = static_cast<int>(placed.text.size());
    const int start = column_of(placed.x) - (length - 1) / 2;
    const int row = row_of(placed.y);
    for (int i = 0; i < length; ++i) {
      const unsigned char ch = static_cast<unsigned char>(placed.text[static_cast<std::size_t>(i)]);
      put(start + i, row, ch >= 0x20 && ch < 0x7F ? static_cast<char>(ch) : '?');
    }
  }

  // Callable on an expiring page only, since it moves the rows out and leaves nothing to draw on.
  std::vector<std::string> rows() && { return std::move(rows_); }

 private:
  int width_;
  int height_;
  std::vector<std::string> rows_;
};

}  // namespace

std::vector<std::string> plain_rows(const PageSketch& sketch) {
  TextPage page(sketch);
  for (const PlacedBox& box : sketch.boxes) page.frame(box);
  for (const PlacedText& text : sketch.texts) page.centred(text);
  return std::move(page).rows();
}

namespace {

constexpr char kBlankBraille[] = "\u2800";
constexpr std::size_t kBrailleBytes = sizeof kBlankBraille - 1;  // every U+28xx is 3 bytes of UTF-8

}  // namespace

std::vector<std::string> braille_rows_with_small_texts(const std::vector<std::string>& braille,
                                                       const PageSketch& sketch) {
  // One cell per braille character, so that texts can be laid over by column.
  std::vector<std::vector<std::string>> cells(braille.size());
  // Bytes are taken three at a time, so the input must hold nothing but braille characters; a
  // shorter remainder at the end of a row is dropped.
  for (std::size_t row = 0; row < braille.size(); ++row)
    for (std::size_t at = 0; at + kBrailleBytes <= braille[row].size(); at += kBrailleBytes)
      cells[row].push_back(braille[row].substr(at, kBrailleBytes));

  const int width = std::max(sketch.width, 1);
  const int height = std::max(sketch.height, 1);
  auto column_of = [&](int x) { return static_cast<int>(static_cast<long>(x) * kScreenColumns / width); };
  // Rows round down here, unlike in TextPage, to find the cell a pixel lies in: on a page 200 high
  // a cell covers 8 pixel rows, so y = 100 is in row 12.
  auto row_of = [&](int y) { return static_cast<int>(static_cast<long>(y) * kScreenRows / height); };
  // Null for a place outside the rows given, so texts reaching over the edge are cut by the
  // callers' checks.
  auto cell = [&](int column, int row) -> std::string* {
    if (row < 0 || row >= static_cast<int>(cells.size())) return nullptr;
    auto& line = cells[static_cast<std::size_t>(row)];
    if (column < 0 || column >= static_cast<int>(line.size())) return nullptr;
    return &line[static_cast<std::size_t>(column)];
  };

  for (const PlacedText& text : sketch.texts) {
    // Height 0 means no strokes were drawn, so there is nothing to replace. For a text 8 high at y
    // = 100 on a page 200 high, the loops clear rows 12 (y = 96) to 13 (y = 104), and the letters
    // go on row 12.
    if (text.height <= 0 || text.height >= kLegibleHeight) continue;
    // Clear the strokes' dots, then write the letters on the row of the point.
    for (int row = row_of(text.y - text.height / 2); row <= row_of(text.y + text.height / 2); ++row)
      for (int column = column_of(text.x - text.width / 2); column <= column_of(text.x + text.width / 2); ++column)
        if (std::string* c = cell(column, row)) *c = kBlankBraille;
    const int length = static_cast<int>(text.text.size());
    const int start = column_of(text.x) - (length - 1) / 2;
    for (int i = 0; i < length; ++i) {
      const auto ch = static_cast<unsigned char>(text.text[static_cast<std::size_t>(i)]);
      // The whole string of the cell is replaced, three bytes by one. Columns still line up
      // because cells are counted, not bytes.
      if (std::string* c = cell(start + i, row_of(text.y))) *c = std::string(1, ch >= 0x20 && ch < 0x7F ? static_cast<char>(ch) : '?');
    }
  }

  std::vector<std::string> rows;
  for (const auto& line : cells) {
    std::string joined;
    for (const std::string& c : line) joined += c;
    rows.push_back(std::move(joined));
  }
  return rows;
}

}  // namespace dugout

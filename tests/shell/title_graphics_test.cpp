// The title page as the graphics calls draw it: where the rectangle and the
// texts land in the 640 x 200 page, and how the console shows the page.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/graphics.h"
#include "console/title_page.h"
#include "shell/title_screen.h"

namespace dugout {

namespace {

// The numbers that setbkcolor(7) and setcolor(1) leave in a page's pixels. ink_in() takes whatever
// is not kGrey for ink, so a page it measures needs background 7.
constexpr std::uint8_t kGrey = 7;
constexpr std::uint8_t kBlue = 1;

// Counts what the console asks its terminal to show.
class WatchingTerminal : public ScriptedTerminal {
 public:
  using ScriptedTerminal::ScriptedTerminal;
  // Keeps the address of the page and makes no copy, so last_page can be used only while the
  // bitmap passed in is alive.
  void show_bitmap(const Bitmap& page) override {
    ++bitmaps;
    last_page = &page;
  }
  int bitmaps = 0;
  const Bitmap* last_page = nullptr;
};

// Starts inside out, so the first pixel met sets all four sides through min and max. A box that
// met none keeps left > right, which is what empty() looks for.
struct Box {
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  bool empty() const { return left > right; }
  // Both sides belong to the box: 99 to 101 is 3 wide. On an empty box the subtraction overflows
  // int, so ask empty() first.
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
  // Dividing by 2.0 keeps the half pixel: sides 99 and 102 have their centre at 100.5.
  double centre_x() const { return (left + right) / 2.0; }
  double centre_y() const { return (top + bottom) / 2.0; }
};

// Pixels lie row after row, one entry each: in a page 640 wide, (100, 30) is entry 30 * 640 + 100
// = 19300. The coordinates are not checked, so they must lie on the page.
std::uint8_t pixel(const Bitmap& page, int x, int y) {
  return page.pixels[static_cast<std::size_t>(y * page.width + x)];
}

// The smallest box holding every pixel of the region that is not grey.
Box ink_in(const Bitmap& page, int left, int top, int right, int bottom) {
  Box box;
  // The right and bottom bounds are part of the region, so the whole page is 0, 0, 639, 199.
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      if (pixel(page, x, y) != kGrey) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
  return box;
}

// Gives every test a fresh watching terminal and starts it with graphics closed. The graphics
// calls are free functions that share one open page, so a page left open would reach into the next
// test.
class GraphicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto terminal = std::make_unique<WatchingTerminal>("");
    // Taken before the move, because the console owns the terminal afterwards. The pointer holds
    // until another terminal is installed.
    watcher_ = terminal.get();
    console_init(std::move(terminal));
    closegraph();
    // A fatal failure in SetUp keeps the test body from running, so missing fonts give this
    // message and not a row of wrong measurements.
    ASSERT_TRUE(stroked_fonts_available()) << "hershey-fonts-data is not installed";
  }
  void TearDown() override { closegraph(); }

  // The title screen's drawing, call for call, up to the key wait.
  // The title screen's drawing, call for call, up to the key wait.
  const Bitmap& draw_title() {
    draw_title_page();
    console_show();
    EXPECT_NE(watcher_->last_page, nullptr);
    return *watcher_->last_page;
  }

  WatchingTerminal* watcher_ = nullptr;
};

// A line three thick covers its coordinate and one pixel on either side: the top edge at y 30
// fills 29 to 31, while 28 and 32 stay grey. The last four probes are the corners, which must be
// filled too.
TEST_F(GraphicsTest, RectangleIsThreePixelsThickOnItsCoordinates) {
  const Bitmap& page = draw_title();
  // The size is settled first, since pixel() computes its index from the width and checks nothing.
  ASSERT_EQ(page.width, 640);
  ASSERT_EQ(page.height, 200);
  struct Probe {
    int x, y;
    std::uint8_t colour;
  };
  // Across each edge at a point where no text is near.
  const Probe probes[] = {
      {325, 28, kGrey}, {325, 29, kBlue}, {325, 30, kBlue}, {325, 31, kBlue}, {325, 32, kGrey},
      {110, 117, kGrey}, {110, 119, kBlue}, {110, 120, kBlue}, {110, 121, kBlue},
      {98, 75, kGrey},  {99, 75, kBlue},  {100, 75, kBlue}, {101, 75, kBlue}, {102, 75, kGrey},
      {548, 75, kGrey}, {549, 75, kBlue}, {550, 75, kBlue}, {551, 75, kBlue}, {552, 75, kGrey},
      {100, 30, kBlue}, {550, 30, kBlue}, {100, 120, kBlue}, {550, 120, kBlue},
  };
  for (const Probe& probe : probes)
    EXPECT_EQ(pixel(page, probe.x, probe.y), probe.colour) << "at (" << probe.x << ", " << probe.y << ")";
}

TEST_F(GraphicsTest, TitleIsAbout400By50CentredOnItsPoint) {
  const Bitmap& page = draw_title();
  // Inside the rectangle, above "BASEBALL".
  Box title = ink_in(page, 103, 33, 547, 97);
  ASSERT_FALSE(title.empty());
  // The width counts the glyphs' side bearings, which carry no ink.
  EXPECT_GE(title.width(), 380);
  EXPECT_LE(title.width(), 401);
  EXPECT_GE(title.height(), 49);
  EXPECT_LE(title.height(), 52);
  // 325 is halfway between the rectangle's sides at 100 and 550. The title's point at y 69 lies
  // above the rectangle's own middle, 75, as "BASEBALL" shares the space below.
  EXPECT_NEAR(title.centre_x(), 325, 3);
  EXPECT_NEAR(title.centre_y(), 69, 2);
}

TEST_F(GraphicsTest, SmallerTextsAreCentredOnTheirPointsInsideThePage) {
  const Bitmap& page = draw_title();
  struct Band {
    const char* text;
    int left, top, right, bottom;  // a part of the page that holds this text and no other ink
    int centre_y;
    int max_height;
  };
  // The bands keep clear of the rectangle, whose blue would count as ink: its bottom edge fills y
  // 119 to 121, so "BASEBALL" ends at 117 and the credit starts at 122.
  const Band bands[] = {
      {"BASEBALL", 103, 98, 547, 117, 105, 12},
      {kCredit, 0, 122, 639, 150, 125, 9},
      {"HIT ANY KEY", 0, 151, 639, 199, 175, 5},
  };
  for (const Band& band : bands) {
    SCOPED_TRACE(band.text);
    Box ink = ink_in(page, band.left, band.top, band.right, band.bottom);
    ASSERT_FALSE(ink.empty());
    EXPECT_NEAR(ink.centre_x(), 325, 4);
    EXPECT_NEAR(ink.centre_y(), band.centre_y, 2);
    EXPECT_LE(ink.height(), band.max_height);
    // Not cut by the edges of its part of the page.
    EXPECT_GT(ink.left, band.left);
    // Ink that touched the side of its band could go on beyond it, and the measured centre would
    // then be wrong.
    EXPECT_LT(ink.right, band.right);
  }
  // The credit at double width still fits across the page.
  settextstyle(2, 0, 0);
  // A multiplier and a divisor for the width, then the same for the height: 2/1 doubles the width
  // and 2/2 leaves the height alone. textwidth() goes by the style and factors in force, so both
  // are set before it is asked.
  setusercharsize(2, 1, 2, 2);
  EXPECT_LT(textwidth(kCredit), 640);
}

TEST_F(GraphicsTest, JustificationPlacesTheTextAroundItsPoint) {
  struct Case {
    int horizontal, vertical;
    double left_of_point, above_point;  // share of the text's width and height
  };
  // Horizontal 0, 1 and 2 put the point at the text's left, centre and right; vertical 0, 1 and 2
  // put it at the bottom, centre and top. With {0, 0} the text starts at the point and stands
  // wholly above it. The last two cases mix the axes, so swapped arguments would show.
  const Case cases[] = {
      {0, 0, 0.0, 1.0}, {1, 1, 0.5, 0.5}, {2, 2, 1.0, 0.0}, {0, 2, 0.0, 0.0}, {2, 0, 1.0, 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "justify " << c.horizontal << ", " << c.vertical);
    // Each case opens its own page and closes it at the end, so the ink of the case before is not
    // measured with it.
    int driver = 3, mode = 0;
    initgraph(&driver, &mode, "");
    setbkcolor(7);
    setcolor(1);
    settextstyle(1, 0, 0);
    settextjustify(c.horizontal, c.vertical);
    // Measured with the same style the text is drawn in; the expected box is built from these two
    // numbers.
    const int width = textwidth("HOME");
    const int height = textheight("HOME");
    outtextxy(320, 100, "HOME");
    console_show();
    Box ink = ink_in(*watcher_->last_page, 0, 0, 639, 199);
    ASSERT_FALSE(ink.empty());
    // A text 60 wide with justification 1 should start at 320 - 0.5 * 60 = 290.
    const double left = 320 - c.left_of_point * width;
    const double top = 100 - c.above_point * height;
    // Ink lies within the advance box, side bearings aside.
    EXPECT_GE(ink.left, left - 1);
    EXPECT_LE(ink.right, left + width + 1);
    // Top and bottom are held close on both sides, while left and right are only limits, because
    // side bearings may leave blank columns there.
    EXPECT_NEAR(ink.top, top, 1.5);
    EXPECT_NEAR(ink.bottom, top + height, 1.5);
    closegraph();
  }
}

TEST_F(GraphicsTest, ScaleFactorsReplaceEachOtherAndIgnoreZeroDivisors) {
  int driver = 3, mode = 0;
  initgraph(&driver, &mode, "");
  settextstyle(1, 0, 0);
  // Factors of 1/1 give the plain size that the later measurements are compared with.
  setusercharsize(1, 1, 1, 1);
  const int width = textwidth("BASEBALL");
  const int height = textheight("BASEBALL");
  ASSERT_GT(width, 0);
  ASSERT_GT(height, 0);
  // These factors must leave no trace. If the next call multiplied them instead of replacing them,
  // the width would be 3 * 2 = 6 times the plain one and the height 4 / 2 = 2 times.
  setusercharsize(3, 1, 4, 1);
  setusercharsize(2, 1, 1, 2);
  EXPECT_NEAR(textwidth("BASEBALL"), 2 * width, 1);
  EXPECT_NEAR(textheight("BASEBALL"), height / 2.0, 1);
  // What a text measured without its font would ask for.
  setusercharsize(400, 0, 50, 0);
  // Both divisors were zero, so the sizes must still be those of the factors 2 and 1/2 set before.
  EXPECT_NEAR(textwidth("BASEBALL"), 2 * width, 1);
  EXPECT_NEAR(textheight("BASEBALL"), height / 2.0, 1);
}

TEST_F(GraphicsTest, DrawingOffThePageIsClipped) {
  int driver = 3, mode = 0;
  initgraph(&driver, &mode, "");
  setbkcolor(7);
  setcolor(1);
  setlinestyle(0, 1, 3);
  // Three sides lie far off the page; only the bottom edge at y 100 crosses it, from one side to
  // the other.
  rectangle(-100000, -100000, 100000, 100);
  settextjustify(0, 0);
  outtextxy(-5000, 5000, "OUT OF SIGHT");
  // Starts ten pixels from the right edge, so whatever is wider than that has to be cut.
  outtextxy(630, 10, "EDGE");
  console_show();
  const Bitmap& page = *watcher_->last_page;
  ASSERT_EQ(page.pixels.size(), 640u * 200u);
  for (int x = 0; x < 640; ++x) EXPECT_EQ(pixel(page, x, 100), kBlue) << x;
  // The line at y 100 fills 99 to 101, so the region starts at 102. The text sent to y 5000 must
  // leave nothing here.
  Box rest = ink_in(page, 0, 102, 639, 199);
  EXPECT_TRUE(rest.empty());
}

TEST_F(GraphicsTest, BackgroundColourFillsAroundWhatIsDrawn) {
  int driver = 3, mode = 0;
  initgraph(&driver, &mode, "");
  setcolor(1);
  rectangle(10, 10, 20, 20);
  // Set after the rectangle is drawn: pixels nobody drew on must still take the new colour, both
  // inside the outline and in the far corner, while the outline stays blue.
  setbkcolor(4);
  console_show();
  const Bitmap& page = *watcher_->last_page;
  EXPECT_EQ(pixel(page, 10, 15), kBlue);
  EXPECT_EQ(pixel(page, 15, 15), 4);
  EXPECT_EQ(pixel(page, 639, 199), 4);
}

TEST_F(GraphicsTest, ConsoleShowsThePageOnlyWhileGraphicsIsOpen) {
  draw_title();
  EXPECT_EQ(watcher_->bitmaps, 1);
  // Shows are counted from here. One more show with no more bitmaps means that the console showed
  // something other than the page.
  const int shows = watcher_->shows();
  closegraph();
  console_show();
  EXPECT_EQ(watcher_->shows(), shows + 1);
  EXPECT_EQ(watcher_->bitmaps, 1);
  // The title opens graphics again underneath the text console.
  int driver = 0, mode = 0;
  detectgraph(&driver, &mode);
  initgraph(&driver, &mode, "");
  // Graphics is open again at this point, yet after textmode() the page must stay hidden.
  textmode(3);
  console_show();
  EXPECT_EQ(watcher_->shows(), shows + 2);
  EXPECT_EQ(watcher_->bitmaps, 1);
}

TEST_F(GraphicsTest, PlainTitleLaysOutWhatWasDrawn) {
  draw_title();
  // 25 rows of 80 cells, each cell standing for 8 by 8 pixels. The left side at x 100 falls in
  // column 12, counted from 0, and the bottom edge at y 120 in row 15. Texts go to the nearest
  // row: y 69 / 8 is 8.6, so the title is in row 9, and the credit at y 125 is in row 16.
  const std::vector<std::string> expected = {
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      "            +-------------------------------------------------------+           ",
      "            |                                                       |           ",
      "            |                                                       |           ",
      "            |                                                       |           ",
      "            |                                                       |           ",
      "            |                        DUGOUT I                       |           ",
      "            |                                                       |           ",
      "            |                                                       |           ",
      "            |                                                       |           ",
      "            |                        BASEBALL                       |           ",
      "            |                                                       |           ",
      "            +-------------------------------------------------------+           ",
      "                    A STATISTICS KEEPER FOR THE AMATEUR LEAGUE                  ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      "                                                                                ",
      "                                   HIT ANY KEY                                  ",
      "                                                                                ",
      "                                                                                ",
  };
  EXPECT_EQ(plain_title_rows(), expected);
}

TEST_F(GraphicsTest, PlainTitleIsBlankWithoutGraphics) {
  // SetUp has closed graphics. The result keeps its full 25 by 80 size and is not an empty list.
  EXPECT_EQ(plain_title_rows(), std::vector<std::string>(25, std::string(80, ' ')));
}

}  // namespace

TEST_F(GraphicsTest, TitleRowsWriteTheTextsTooSmallForBrailleAsLetters) {
  const std::vector<std::string> rows = title_rows(draw_title());
  ASSERT_EQ(rows.size(), 25u);
  // Gives the first row that contains the text, or -1 when none does.
  auto row_with = [&](const std::string& text) {
    for (std::size_t r = 0; r < rows.size(); ++r)
      if (rows[r].find(text) != std::string::npos) return static_cast<int>(r);
    return -1;
  };
  // The credit sits on the row of its point (y 125), "HIT ANY KEY" on that of y 175.
  EXPECT_EQ(row_with("A STATISTICS KEEPER FOR THE AMATEUR LEAGUE"), 125 * 25 / 200);
  // Integer division drops the fraction: 4375 / 200 is row 21 here, and 3125 / 200 is row 15 for
  // the credit. plain_title_rows() puts the same texts one row lower, in 22 and 16.
  EXPECT_EQ(row_with("HIT ANY KEY"), 175 * 25 / 200);
  // The big texts stay braille dots: no plain letters of them.
  EXPECT_EQ(row_with("DUGOUT"), -1);
  EXPECT_EQ(row_with("BASEBALL"), -1);
}

}  // namespace dugout

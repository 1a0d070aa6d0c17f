/*
 * Checks the screens that list() draws from the shared report page. Each table case fills the
 * page, sets team and date, installs a recording terminal, runs the list and compares the captured
 * screens at given positions. Sixteen rows fit on a screen page and each page ends in one key
 * wait, so the number of screens is the number of pages. Separate tests cover an empty page and
 * damaged values. The globals and the terminal must be ready before list() is called, since it
 * takes its rows, title and keys from them.
 */
#include "screens/report_page.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "base/fatal.h"
#include "model/stat_columns.h"
#include "reports/page_fixture.h"
#include "screens/recording_terminal.h"

namespace dugout {

namespace {

const std::string kBlank(78, ' ');  // the inside of a framed row

// A text as it reads inside a framed row: blanks up to the right border.
std::string framed(const std::string& text) { return text + std::string(78 - text.size(), ' '); }

// n hitters "P00".. with the same line: 2 hits in 4 at bats, 1 RBI, 1 SO,
// 1 double, 1 run scored, AVE .500.
void fill_hitters(int n, const char* team = "") {
  // The average is stored with the row, while the totals line works its own out from the sums: 17
  // such rows give 34 hits in 68 at bats, again 0.500.
  for (int r = 0; r < n; ++r) {
    char player[24];
    std::snprintf(player, sizeof player, "P%02d", r);
    set_row(r, player, "SS",
            {{kHits, 2}, {kAtBats, 4}, {kRbis, 1}, {kStrikeOuts, 1}, {kDoubles, 1}, {kRunsScored, 1}, {kAverage, 0.5f}},
            team);
  }
}

// n pitchers "P00".. with 7 earned runs in 18 innings (ERA 3.5), 4 SO, 2 BB.
void fill_pitchers(int n, const char* team = "") {
  // 7 * 9 / 18 = 3.5, and the ratio holds for any number of equal rows: 17 of them give 119 runs
  // in 306 innings.
  for (int r = 0; r < n; ++r) {
    char player[24];
    std::snprintf(player, sizeof player, "P%02d", r);
    set_row(r, player, "P",
            {{kEarnedRuns, 7}, {kInnings, 18}, {kPitcherStrikeOuts, 4}, {kPitcherWalks, 2}, {kEra, 3.5f}}, team);
  }
}

// The stored average doesn't fit the at bats on purpose. The row must show it as stored, 0.250,
// while the totals line, with a divisor of 0, must show 0.000.
void fill_zero_at_bats() { set_row(0, "ZERO", "C", {{kWalks, 3}, {kAverage, 0.25f}}); }
// The same for pitching: the row keeps its stored 27.000, and the totals line shows 0.000 for 2
// earned runs in 0 innings.
void fill_zero_innings() { set_row(0, "RELIEF", "P", {{kEarnedRuns, 2}, {kPitcherWalks, 1}, {kEra, 27.0f}}); }

// Only as many cells as text has are compared, so what follows it in the row goes unchecked unless
// the text is padded.
struct Line {
  int page;  // 1-based screen page
  int x, y;
  std::string text;
};

// fill is a plain function pointer, so the lambdas in the table can't capture anything. league and
// box are 0 or 1 and become the bools of the list options.
struct PageCase {
  const char* label;
  ListKind list_kind;
  int league;
  int box;
  void (*fill)();
  int pages;
  std::vector<Line> lines;
};

// Headings are compared from column 2, just inside the border. The league forms spend width on the
// team name: hitting counts shrink from four cells to three, and the pitching ERA from six to
// five.
const std::string kHitHead = " Name      Pos Hits ABs  RBIs HRs  SOs  BBs  2Bs  3Bs  RSs  SFs  AVE";
const std::string kPitHead = " Name      Pos ERs  IPs  SOs  BBs  ERA";
const std::string kLeagueHitHead = "  Name       Team     Pos HitsABs RBIsHRs SOs BBs 2Bs 3Bs RSs SFs AVE";
const std::string kLeaguePitHead = "  Name       Team     Pos ERs  IPs  SOs  BBs  ERA";
// The team name is padded to ten cells, so the blanks after CUBS are part of the expected text.
const std::string kHitTitle = " Team Roster Hitting    for CUBS      ";
const std::string kPitTitle = " Team Roster Pitching   for CUBS      ";

// List rows fill screen rows 5 to 20 and the totals go to row 21 of the last page, so 16 rows need
// one page and 17 need two. Three pages hold 48 rows. With 50 in use the last two don't appear and
// neither does the totals line, which comes only once the list has ended. League pages leave row
// 21 blank in every case.
const std::vector<PageCase> kCases = {
    {"one hitter, season totals", kHittingList, 0, 0, [] { fill_hitters(1); }, 1,
     {{1, 2, 2, kHitTitle},
      {1, 45, 2, "Totals"},
      {1, 71, 2, "Page 1"},
      {1, 2, 4, kHitHead},
      {1, 2, 5, " P00       |SS|   2|   4|   1|   0|   1|   0|   1|   0|   1|   0|0.500|"},
      {1, 2, 6, kBlank},
      {1, 2, 20, kBlank},
      {1, 2, 21, " Totals       |   2|   4|   1|   0|   1|   0|   1|   0|   1|   0|0.500|"},
      {1, 37, 23, "Hit Any Key"}}},
    {"sixteen hitters fill one page", kHittingList, 0, 0, [] { fill_hitters(16); }, 1,
     {{1, 2, 5, " P00       |SS|   2|   4|   1|   0|   1|   0|   1|   0|   1|   0|0.500|"},
      {1, 2, 20, " P15       |SS|   2|   4|   1|   0|   1|   0|   1|   0|   1|   0|0.500|"},
      {1, 2, 21, " Totals       |  32|  64|  16|   0|  16|   0|  16|   0|  16|   0|0.500|"}}},
    {"seventeen hitters take two pages", kHittingList, 0, 0, [] { fill_hitters(17); }, 2,
     {{1, 2, 20, " P15       |SS|   2|   4|   1|   0|   1|   0|   1|   0|   1|   0|0.500|"},
      {1, 2, 21, kBlank},
      {1, 71, 2, "Page 1"},
      {2, 71, 2, "Page 2"},
      {2, 2, 2, kHitTitle},
      {2, 2, 4, kHitHead},
      {2, 2, 5, " P16       |SS|   2|   4|   1|   0|   1|   0|   1|   0|   1|   0|0.500|"},
      {2, 2, 6, kBlank},
      {2, 2, 21, " Totals       |  34|  68|  17|   0|  17|   0|  17|   0|  17|   0|0.500|"},
      {2, 37, 23, "Hit Any Key"}}},
    {"forty-eight hitters, totals on the third page", kHittingList, 0, 0, [] { fill_hitters(48); }, 3,
     {{1, 2, 21, kBlank},
      {2, 2, 5, " P16       |SS|   2|   4|   1|   0|   1|   0|   1|   0|   1|   0|0.500|"},
      {2, 2, 21, kBlank},
      {3, 71, 2, "Page 3"},
      {3, 2, 5, " P32       |SS|   2|   4|   1|   0|   1|   0|   1|   0|   1|   0|0.500|"},
      {3, 2, 20, " P47       |SS|   2|   4|   1|   0|   1|   0|   1|   0|   1|   0|0.500|"},
      {3, 2, 21, " Totals       |  96| 192|  48|   0|  48|   0|  48|   0|  48|   0|0.500|"}}},
    {"rows 48 and 49 in use: never shown, no totals line", kHittingList, 0, 0, [] { fill_hitters(50); }, 3,
     {{1, 2, 21, kBlank},
      {2, 2, 21, kBlank},
      {3, 2, 20, " P47       |SS|   2|   4|   1|   0|   1|   0|   1|   0|   1|   0|0.500|"},
      {3, 2, 21, kBlank}}},
    {"box score shows the date", kHittingList, 0, 1, [] { fill_hitters(1); }, 1,
     {{1, 2, 2, kHitTitle}, {1, 45, 2, "Date 4/5/93    "}, {1, 71, 2, "Page 1"}}},
    {"at bats total of 0", kHittingList, 0, 0, fill_zero_at_bats, 1,
     {{1, 2, 5, " ZERO      | C|   0|   0|   0|   0|   0|   3|   0|   0|   0|   0|0.250|"},
      {1, 2, 21, " Totals       |   0|   0|   0|   0|   0|   3|   0|   0|   0|   0|0.000|"}}},
    {"team pitching, ERA 3.5", kPitchingList, 0, 0, [] { fill_pitchers(1); }, 1,
     {{1, 2, 2, kPitTitle},
      {1, 45, 2, "Totals"},
      {1, 2, 4, kPitHead},
      {1, 2, 5, " P00       | P|   7|  18|   4|   2| 3.500|"},
      {1, 2, 21, " Totals       |   7|  18|   4|   2| 3.500|"}}},
    {"team pitching, seventeen rows", kPitchingList, 0, 0, [] { fill_pitchers(17); }, 2,
     {{1, 2, 21, kBlank},
      {2, 2, 5, " P16       | P|   7|  18|   4|   2| 3.500|"},
      {2, 2, 21, " Totals       | 119| 306|  68|  34| 3.500|"}}},
    {"IPs total of 0", kPitchingList, 0, 0, fill_zero_innings, 1,
     {{1, 2, 5, " RELIEF    | P|   2|   0|   0|   1|27.000|"},
      {1, 2, 21, " Totals       |   2|   0|   0|   1| 0.000|"}}},
    {"league hitting", kHittingList, 1, 0, [] { fill_hitters(1, "BRAVES"); }, 1,
     {{1, 2, 2, " League Leaders Hitting"},
      {1, 71, 2, "Page 1"},
      {1, 2, 4, kLeagueHitHead},
      {1, 2, 5, " P00        BRAVES    |SS|  2|  4|  1|  0|  1|  0|  1|  0|  1|  0|0.500|"},
      {1, 45, 2, "      "},
      {1, 2, 21, kBlank},
      {1, 37, 23, "Hit Any Key"}}},
    {"league pitching, ERA 3.5", kPitchingList, 1, 0, [] { fill_pitchers(1, "CUBS"); }, 1,
     {{1, 2, 2, " League Leaders Pitching"},
      {1, 2, 4, kLeaguePitHead},
      {1, 2, 5, " P00        CUBS      | P|   7|  18|   4|   2|3.500|"},
      {1, 2, 21, kBlank}}},
    {"league, forty-eight rows", kHittingList, 1, 0, [] { fill_hitters(48, "REDS"); }, 3,
     {{2, 2, 5, " P16        REDS      |SS|  2|  4|  1|  0|  1|  0|  1|  0|  1|  0|0.500|"},
      {3, 71, 2, "Page 3"},
      {3, 2, 20, " P47        REDS      |SS|  2|  4|  1|  0|  1|  0|  1|  0|  1|  0|0.500|"},
      {3, 2, 21, kBlank}}},
};

class ReportPage : public ::testing::TestWithParam<PageCase> {};

TEST_P(ReportPage, ShowsEachScreenPageAsWritten) {
  const PageCase& c = GetParam();
  reset_globals();
  blank_page();
  // Filling comes after blank_page, which would otherwise wipe the rows just set.
  c.fill();
  // Team and date are set for every case, also where they mustn't show: a season list reads
  // "Totals" in place of the date, and a league title names no team.
  name_copy(context.team_name, "CUBS");
  name_copy(context.enter_date, "4/5/93");
  std::vector<Screen> shown;
  // Four keys are more than any case needs, so one wait too many shows up as a wrong page count
  // below and not as the end of the input.
  record_screens("abcd", &shown);

  list({c.list_kind, c.league != 0, c.box != 0});

  // This has to stop the test on a wrong count, because the loop below indexes shown by page
  // number.
  ASSERT_EQ(shown.size(), static_cast<std::size_t>(c.pages));
  for (const Line& line : c.lines) {
    const Screen& page = shown[static_cast<std::size_t>(line.page - 1)];
    EXPECT_EQ(page.text(line.y, line.x, static_cast<int>(line.text.size())), line.text)
        << "page " << line.page << " row " << line.y;
  }
  // at takes the column first: column 2 of row 5 is inside the frame, column 1 is its border, and
  // the two have different attributes.
  EXPECT_EQ(shown[0].at(2, 5).attr, 0x70);
  EXPECT_EQ(shown[0].at(1, 5).attr, 0x71);
  // This reads the live screen, not a captured copy: after the last key the list rows are gone and
  // only the frame is left.
  EXPECT_EQ(console_screen().text(5, 2, 78), kBlank);  // the frame is back
}

INSTANTIATE_TEST_SUITE_P(Pages, ReportPage, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PageCase>& param) {
                           // Test names may hold only letters, digits and underscores, so "ERA
                           // 3.5" becomes "ERA_3_5". Labels must still differ after this, since
                           // names within a suite have to be unique. The cast matters because
                           // isalnum is undefined for negative values.
                           std::string label;
                           for (const char* p = param.param.label; *p; ++p)
                             label += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                           return label;
                         });

// With no row in use both forms draw the frame alone: no title, headings or totals, and nothing
// shown through the terminal. The box score flag is set here and must not bring up a date.
TEST(ReportPageEmpty, BareFrameWithoutAWait) {
  for (int league : {0, 1}) {
    reset_globals();
    blank_page();
    std::vector<Screen> shown;
    record_screens("", &shown);  // a key wait would end the input and throw
    list({kHittingList, league != 0, true});
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(console_screen().text(1), std::string(80, '-'));
    EXPECT_EQ(console_screen().text(2), "|" + kBlank + "|");
    EXPECT_EQ(console_screen().text(24), std::string(80, '-'));
  }
}

// The bad values must spread only where arithmetic takes them: nan + 1 is nan, inf + 4 is inf, and
// nan / inf is nan, so the totals line shows all three while its other columns stay 0. The second
// row must come out untouched.
TEST(ReportPageDamage, NanAndInfinityStillShowEveryRow) {
  reset_globals();
  blank_page();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  set_row(0, "ODD", "SS", {{kHits, nan}, {kAtBats, inf}, {kAverage, nan}});
  set_row(1, "PLAIN", "C", {{kHits, 1}, {kAtBats, 4}, {kAverage, 0.25f}});
  std::vector<Screen> shown;
  record_screens("a", &shown);
  // Default options give the team hitting list, as the rows expected below show.
  list({});
  ASSERT_EQ(shown.size(), 1u);
  // Padding to the full 78 cells also catches stray characters between the end of the row and the
  // border.
  EXPECT_EQ(shown[0].text(5, 2, 78), framed(" ODD       |SS| nan| inf|   0|   0|   0|   0|   0|   0|   0|   0| nan|"));
  EXPECT_EQ(shown[0].text(6, 2, 78), framed(" PLAIN     | C|   1|   4|   0|   0|   0|   0|   0|   0|   0|   0|0.250|"));
  EXPECT_EQ(shown[0].text(21, 2, 78), framed(" Totals       | nan| inf|   0|   0|   0|   0|   0|   0|   0|   0| nan|"));
}

// The largest float prints as 39 digits, so three such columns alone are wider than the 78 cells
// inside the frame.
TEST(ReportPageDamage, AHugeValueWidensItsRowAndTheNextRowStillShows) {
  reset_globals();
  blank_page();
  const float huge = std::numeric_limits<float>::max();
  set_row(0, "HUGE", "SS", {{kHits, huge}, {kAtBats, huge}, {kSacrificeFlies, huge}});
  set_row(1, "PLAIN", "C", {{kHits, 1}, {kAtBats, 4}, {kAverage, 0.25f}});
  std::vector<Screen> shown;
  record_screens("a", &shown);
  list({});
  ASSERT_EQ(shown.size(), 1u);
  // The name and position take 15 cells, which leaves the first five digits of the hits in these
  // 20.
  EXPECT_EQ(shown[0].text(5, 2, 20), " HUGE      |SS|34028");
  // The wide row ran on into the rows below; the next row is written over it.
  EXPECT_EQ(shown[0].text(6, 2, 71), " PLAIN     | C|   1|   4|   0|   0|   0|   0|   0|   0|   0|   0|0.250|");
  // Had the overlong row scrolled the screen, the title row would have moved up and taken the page
  // number with it.
  EXPECT_EQ(shown[0].text(2, 71, 6), "Page 1");
}

}  // namespace

}  // namespace dugout

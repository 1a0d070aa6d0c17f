// A report page stays inside its frame whatever the values: a damaged file's
// huge counts make rows and the totals line far wider than the page, and
// none of it may wrap over the frame, over other rows or scroll the page.
#include <gtest/gtest.h>

#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "model/globals.h"
#include "model/stat_columns.h"
#include "reports/page_fixture.h"
#include "screens/recording_terminal.h"
#include "screens/report_page.h"
#include "reports/report_rows.h"

namespace dugout {

namespace {

const std::string kRule(80, '-');

struct FrameCase {
  const char* what;
  int league;     // the league form
  ListKind list_kind;
  const char* title;
};

const FrameCase kCases[] = {
    {"team hitting", 0, kHittingList, " Team Roster Hitting    for CUBS"},
    {"team pitching", 0, kPitchingList, " Team Roster Pitching   for CUBS"},
    {"league hitting", 1, kHittingList, " League Leaders Hitting"},
    {"league pitching", 1, kPitchingList, " League Leaders Pitching"},
};

void PrintTo(const FrameCase& c, std::ostream* out) { *out << c.what; }

class ReportPageFrame : public ::testing::TestWithParam<FrameCase> {};

TEST_P(ReportPageFrame, HugeValuesInEveryColumnStayInsideTheFrame) {
  const FrameCase& c = GetParam();
  reset_globals();
  blank_page();
  name_copy(context.team_name, "CUBS");
  const float huge = std::numeric_limits<float>::max();
  // A full page: the last row and the totals line are the ones that would
  // run off the bottom.
  for (int r = 0; r < 16; ++r) {
    std::string player = "HUGE" + std::to_string(r);
    set_row(r, player.c_str(), "SS", {}, "REDS");
    for (int col = 0; col < kStats; ++col) current_page.data[col][r] = huge;
  }
  std::vector<Screen> shown;
  record_screens("a", &shown);
  list({c.list_kind, c.league != 0, false});

  ASSERT_EQ(shown.size(), 1u) << c.what;
  const Screen& page = shown[0];
  EXPECT_EQ(page.text(1, 1, 80), kRule) << c.what;
  EXPECT_EQ(page.text(24, 1, 80), kRule) << c.what;
  for (int y = 2; y <= 23; ++y) {
    EXPECT_EQ(page.text(y, 1, 1), "|") << c.what << ", row " << y;
    EXPECT_EQ(page.text(y, 80, 1), "|") << c.what << ", row " << y;
    EXPECT_EQ(page.at(80, y).attr, 0x71) << c.what << ", row " << y;
  }
  EXPECT_EQ(page.text(2, 2, static_cast<int>(std::string(c.title).size())), c.title) << c.what;
  EXPECT_EQ(page.text(2, 71, 6), "Page 1") << c.what;
  for (int r = 0; r < 16; ++r) {
    std::string start = " HUGE" + std::to_string(r) + (r < 10 ? "     " : "    ");
    EXPECT_EQ(page.text(5 + r, 2, 11), start) << c.what << ", row " << r;
  }
  if (c.league == 0) {
    EXPECT_EQ(page.text(21, 2, 14), " Totals       ") << c.what;
  }
  EXPECT_EQ(page.text(23, 37, 11), "Hit Any Key") << c.what;
}

INSTANTIATE_TEST_SUITE_P(Layouts, ReportPageFrame, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FrameCase>& param_info) {
                           std::string test_name = param_info.param.what;
                           for (char& ch : test_name)
                             if (ch == ' ') ch = '_';
                           return test_name;
                         });

}  // namespace

}  // namespace dugout

// Roster reports and leader lists over a small league on disk, driven with
// keys as the menus would be, and read from the screens they show.
#include "screens/league_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/stat_columns.h"
#include "reports/page_fixture.h"
#include "screens/recording_terminal.h"
#include "screens/league_leaders.h"
#include "screens/roster_reports.h"
#include "screens/team_leaders.h"

namespace dugout {

namespace {

// Text expected at column x, row y. The column comes first here, while Screen::text takes the row
// first, so expect_page swaps the two.
struct Line {
  int x, y;
  std::string text;
};

// Each test starts from freshly written files and reset globals. dir_ is a member, so it is built
// before SetUp writes the league.
class LeagueReports : public ::testing::Test {
 protected:
  // write_league also resets the globals, so a test sets its team and date after this, in its own
  // body.
  void SetUp() override { league_fixture::write_league(); }

  // Runs `report` with `keys`; the report page is the last screen shown,
  // the one the page's key wait put on the terminal.
  void run(void (*report)(), const std::string& keys) {
    // A test may run several reports. Clearing here and installing a new terminal keep one run's
    // screens and unread keys out of the next.
    shown_.clear();
    record_screens(keys, &shown_);
    report();
  }
  void expect_page(const std::vector<Line>& lines) {
    // back() on an empty vector is undefined, so this check has to come first. A failure leaves
    // expect_page only; the test itself goes on.
    ASSERT_FALSE(shown_.empty());
    const Screen& page = shown_.back();
    for (const Line& line : lines)
      EXPECT_EQ(page.text(line.y, line.x, static_cast<int>(line.text.size())), line.text) << "row " << line.y;
  }

  ScratchDir dir_;
  std::vector<Screen> shown_;
};

// The inside of a framed row: 80 columns less the two border cells.
const std::string kBlank(78, ' ');

// GRACE's 2 for 4 on 4/5/93 must stay out, so his line is 3/5 = 0.600. SOSA shows CF, his position
// on this date. Pitchers are listed too, with zeros. The totals average comes from the sums: 4
// hits in 11 at bats, 0.364.
TEST_F(LeagueReports, BoxScoreHittingShowsThatDateOnly) {
  name_copy(context.team_name, "CUBS");
  name_copy(context.enter_date, "4/6/93");
  run(box_score_hitting, "x");
  expect_page({{2, 2, " Team Roster Hitting    for CUBS      "},
               {45, 2, "Date 4/6/93    "},
               {2, 5, " GRACE     |1B|   3|   5|   2|   1|   0|   0|   0|   0|   0|   0|0.600|"},
               {2, 6, " SOSA      |CF|   0|   3|   0|   0|   0|   0|   0|   0|   0|   0|0.000|"},
               {2, 7, " MYERS     | P|   0|   0|   0|   0|   0|   0|   0|   0|   0|   0|0.000|"},
               {2, 8, " WILKINS   | C|   1|   3|   0|   0|   0|   0|   0|   0|   0|   0|0.333|"},
               {2, 9, kBlank},
               {2, 21, " Totals       |   4|  11|   2|   1|   0|   0|   0|   0|   0|   0|0.364|"}});
}

// WILKINS is a catcher but stays because he has an earned run; GRACE and SOSA drop out and the
// others move up. His ERA reads 0.000 since he has no innings, yet his run counts in the totals: 1
// * 9 / 2 = 4.500.
TEST_F(LeagueReports, BoxScorePitchingKeepsPitchersOfThatDate) {
  name_copy(context.team_name, "CUBS");
  name_copy(context.enter_date, "4/6/93");
  run(box_score_pitching, "x");
  expect_page({{2, 2, " Team Roster Pitching   for CUBS      "},
               {45, 2, "Date 4/6/93    "},
               {2, 4, " Name      Pos ERs  IPs  SOs  BBs  ERA"},
               {2, 5, " MYERS     | P|   0|   2|   3|   0| 0.000|"},
               {2, 6, " WILKINS   | C|   1|   0|   0|   0| 0.000|"},
               {2, 7, kBlank},
               {2, 21, " Totals       |   1|   2|   3|   0| 4.500|"}});
}

// The entered date must not limit a season list. SOSA played RF and then CF and keeps the position
// of his first game; his average is taken from the sums, 1/7 = 0.143. The team line is 7/19 =
// 0.368.
TEST_F(LeagueReports, SeasonListsSumEveryGame) {
  name_copy(context.team_name, "CUBS");
  name_copy(context.enter_date, "4/6/93");
  run(list_hitters, "x");
  expect_page({{45, 2, "Totals"},
               {2, 5, " GRACE     |1B|   5|   9|   3|   1|   0|   0|   0|   0|   0|   0|0.556|"},
               {2, 6, " SOSA      |RF|   1|   7|   1|   1|   0|   0|   0|   0|   0|   0|0.143|"},
               {2, 7, " MORGAN    | P|   0|   0|   0|   0|   0|   0|   0|   0|   0|   0|0.000|"},
               {2, 8, " MYERS     | P|   0|   0|   0|   0|   0|   0|   0|   0|   0|   0|0.000|"},
               {2, 9, " WILKINS   | C|   1|   3|   0|   0|   0|   0|   0|   0|   0|   0|0.333|"},
               {2, 21, " Totals       |   7|  19|   4|   2|   0|   0|   0|   0|   0|   0|0.368|"}});
  // The team is still set from the first list, so one key is enough here as well. The totals ERA
  // is 3 * 9 / 8 = 3.375, not a mean of the three rows.
  run(list_pitchers, "x");
  expect_page({{45, 2, "Totals"},
               {2, 5, " MORGAN    | P|   2|   6|   5|   1| 3.000|"},
               {2, 6, " MYERS     | P|   0|   2|   3|   0| 0.000|"},
               {2, 7, " WILKINS   | C|   1|   0|   0|   0| 0.000|"},
               {2, 8, kBlank},
               {2, 21, " Totals       |   3|   8|   8|   1| 3.375|"}});
}

// Both runs share the global page. MYERS and WILKINS have their pitching numbers on 4/6/93 only,
// so a blank row 6 proves that the season rows left by the first report were replaced.
TEST_F(LeagueReports, BoxScoreAfterASeasonListReloadsTheDate) {
  name_copy(context.team_name, "CUBS");
  name_copy(context.enter_date, "4/5/93");
  run(list_pitchers, "x");
  run(box_score_pitching, "x");
  expect_page({{45, 2, "Date 4/5/93    "},
               {2, 5, " MORGAN    | P|   2|   6|   5|   1| 3.000|"},
               {2, 6, kBlank}});
}

TEST_F(LeagueReports, NoTeamChosenListsNothing) {
  // A new team declined at the team prompt: the season list has no date prompt.
  run(list_hitters, "NEWONE\nn\n");
  // Declining the new team leaves no team chosen, so the second run below meets the team prompt
  // again.
  EXPECT_EQ(context.team_name[0], '\0');
  EXPECT_EQ(shown_.back().text(10, 21, 15), "Save New Team N");  // the last screen is the question
  // The box score asks for the date first.
  run(box_score_hitting, "4\n6\n93\nNEWONE\nn\n");
  // The three numbers typed for the date are joined to 4/6/93, and that date stays set although
  // the team was declined after it.
  EXPECT_EQ(context.team_name[0], '\0');
  EXPECT_EQ(name_text(context.enter_date), "4/6/93");
}

// The keys choose the hitting list, then its fourth column. Equal values don't keep the season
// order: GRACE and SOSA have one home run each and swap places. Nor are they simply reversed:
// MORGAN, MYERS, WILKINS, all on zero, come out as WILKINS, MORGAN, MYERS.
TEST_F(LeagueReports, TeamLeadersByHomeRunsWithTheTieRule) {
  name_copy(context.team_name, "CUBS");
  run(sort_team, "1\n4\nx");
  expect_page({{2, 2, " Team Roster Hitting    for CUBS      "},
               {45, 2, "Totals"},
               {2, 5, " SOSA      |RF|   1|   7|   1|   1|   0|   0|   0|   0|   0|   0|0.143|"},
               {2, 6, " GRACE     |1B|   5|   9|   3|   1|   0|   0|   0|   0|   0|   0|0.556|"},
               {2, 7, " WILKINS   | C|   1|   3|   0|   0|   0|   0|   0|   0|   0|   0|0.333|"},
               {2, 8, " MORGAN    | P|   0|   0|   0|   0|   0|   0|   0|   0|   0|   0|0.000|"},
               {2, 9, " MYERS     | P|   0|   0|   0|   0|   0|   0|   0|   0|   0|   0|0.000|"},
               // the same line as the unranked season list
               {2, 21, " Totals       |   7|  19|   4|   2|   0|   0|   0|   0|   0|   0|0.368|"}});
  // Ranking one team keeps it chosen, whereas the league ranking clears the name.
  EXPECT_EQ(name_text(context.team_name), "CUBS");
}

// ERA is the one column here ranked from the lowest up. WILKINS has no innings, so his 0.000 ties
// with MYERS and he leads the list in spite of his earned run.
TEST_F(LeagueReports, TeamLeadersByEraLowestFirst) {
  name_copy(context.team_name, "CUBS");
  run(sort_team, "2\n5\nx");
  expect_page({{2, 2, " Team Roster Pitching   for CUBS      "},
               {2, 5, " WILKINS   | C|   1|   0|   0|   0| 0.000|"},
               {2, 6, " MYERS     | P|   0|   2|   3|   0| 0.000|"},
               {2, 7, " MORGAN    | P|   2|   6|   5|   1| 3.000|"},
               {2, 21, " Totals       |   3|   8|   8|   1| 3.375|"}});
}

// All ten players of the three teams appear, whatever team was chosen before. The hits run 5, 3,
// 2, then three players with 1 and four with 0. League rows use narrower columns to make room for
// the team, and row 21 stays blank because this form has no totals line.
TEST_F(LeagueReports, LeagueLeadersByHitsAcrossThreeTeams) {
  name_copy(context.team_name, "CUBS");
  run(sort_league, "1\n1\nx");
  expect_page({{2, 2, " League Leaders Hitting"},
               {71, 2, "Page 1"},
               {2, 4, "  Name       Team     Pos HitsABs RBIsHRs SOs BBs 2Bs 3Bs RSs SFs AVE"},
               {2, 5, " GRACE      CUBS      |1B|  5|  9|  3|  1|  0|  0|  0|  0|  0|  0|0.556|"},
               {2, 6, " GANT       BRAVES    |LF|  3|  4|  3|  2|  0|  0|  0|  0|  0|  0|0.750|"},
               {2, 7, " LARKIN     REDS      |SS|"},
               {2, 8, " WILKINS    CUBS      | C|"},
               {2, 9, " NIXON      BRAVES    | p|"},
               {2, 10, " SOSA       CUBS      |RF|"},
               {2, 11, " MORGAN     CUBS      | P|"},
               {2, 12, " RIJO       REDS      | P|"},
               {2, 13, " MYERS      CUBS      | P|"},
               {2, 14, " MADDUX     BRAVES    | P|"},
               {2, 15, kBlank},
               {2, 21, kBlank}});
  // The ranking reads team after team and leaves none chosen at the end.
  EXPECT_EQ(context.team_name[0], '\0');
  // "WORKING !" was put on the terminal before the first team was read.
  bool working_seen = false;
  // The message is on an earlier screen than the report page, so every captured screen is
  // searched. text takes row then column, at takes column then row: both calls start at column 30
  // of row 12.
  for (const Screen& screen : shown_)
    working_seen = working_seen || (screen.text(12, 30, 9) == "WORKING !" && screen.at(30, 12).attr == 0x4F);
  EXPECT_TRUE(working_seen);
}

// NIXON's lower-case p without earned runs doesn't make him a pitcher, while WILKINS gets in by
// his earned run. RIJO's 3 runs in 7 innings give 3 * 9 / 7 = 3.857. No team is set beforehand,
// and the keys hold no answer to a team prompt.
TEST_F(LeagueReports, LeagueLeadersByEraTakePitchersOnly) {
  run(sort_league, "2\n5\nx");
  expect_page({{2, 2, " League Leaders Pitching"},
               {2, 4, "  Name       Team     Pos ERs  IPs  SOs  BBs  ERA"},
               {2, 5, " WILKINS    CUBS      | C|   1|   0|   0|   0|0.000|"},
               {2, 6, " MYERS      CUBS      | P|   0|   2|   3|   0|0.000|"},
               {2, 7, " MADDUX     BRAVES    | P|   1|   9|   6|   1|1.000|"},
               {2, 8, " MORGAN     CUBS      | P|   2|   6|   5|   1|3.000|"},
               {2, 9, " RIJO       REDS      | P|   3|   7|   8|   2|3.857|"},
               {2, 10, kBlank}});
}

// The league ranking left the team name empty, so the keys of the second run must begin with a
// team. The title and LARKIN in the first row show that the typed team was loaded over the league
// rows.
TEST_F(LeagueReports, AfterLeagueLeadersTheNextReportAsksForATeam) {
  run(sort_league, "1\n1\nx");
  run(list_hitters, "REDS\nx");
  expect_page({{2, 2, " Team Roster Hitting    for REDS      "},
               {2, 5, " LARKIN    |SS|   2|   4|   1|   1|   0|   0|   0|   0|   0|   0|0.500|"}});
}

}  // namespace

}  // namespace dugout

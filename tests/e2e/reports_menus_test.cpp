// The reports of the real program in a pseudo-terminal: every Roster Menu
// report, paging, team leaders by every stat key, the cancelling keys and
// league leaders over three teams.
#include "screens/league_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/pty_session.h"

namespace dugout {

namespace {

using league_files::make_record;
using league_files::player;

class ReportsInPty : public ::testing::Test {
 protected:
  void SetUp() override { league_fixture::write_league(); }

  void start() { session_ = std::make_unique<PtySession>(start_dugout(dir_.path())); }
  PtySession& s() { return *session_; }

  // Types a line as the menus and dialogs read it.
  void type(const std::string& line) { s().send(line + "\r"); }

  bool shows(int col, int row, const std::string& text) {
    return s().wait_for([&] { return s().text_at(col, row, static_cast<int>(text.size())) == text; });
  }
  void expect_shows(int col, int row, const std::string& text) {
    EXPECT_TRUE(shows(col, row, text)) << "wanted at (" << col << ", " << row << "): " << text << "\n"
                                       << s().screen_text();
  }
  void expect_menu(const std::string& title) {
    EXPECT_TRUE(s().wait_for_text(title)) << s().screen_text();
    EXPECT_TRUE(s().wait_for_text("Enter #")) << s().screen_text();
  }
  // A report page is complete once its key prompt is drawn.
  void expect_page_done() { expect_shows(37, 23, "Hit Any Key"); }

  ScratchDir dir_;
  std::unique_ptr<PtySession> session_;
};

// Each key of the Roster Menu opens its own report and comes back to the
// menu; what each page holds is read in-process (tests/screens/league_reports_test).
TEST_F(ReportsInPty, EveryRosterMenuReport) {
  start();
  type("2");
  expect_menu("Roster Menu");

  type("2");  // box score hitting: no team yet, so the date and the team are asked
  expect_shows(21, 10, "Enter Date");
  type("4");
  type("6");
  type("93");
  expect_shows(21, 10, "Enter Team Name");
  type("CUBS");
  expect_page_done();
  expect_shows(2, 2, " Team Roster Hitting    for CUBS      ");
  expect_shows(45, 2, "Date 4/6/93");
  expect_shows(2, 5, " GRACE     |1B|");
  EXPECT_EQ(s().attr_at(2, 5), 0x70);
  s().send("x");
  expect_menu("Roster Menu");

  type("3");  // list hitters
  expect_page_done();
  expect_shows(2, 2, " Team Roster Hitting    for CUBS      ");
  expect_shows(45, 2, "Totals");
  s().send("x");
  expect_menu("Roster Menu");

  type("4");  // box score pitching
  expect_page_done();
  expect_shows(2, 2, " Team Roster Pitching   for CUBS      ");
  expect_shows(45, 2, "Date 4/6/93");
  s().send("x");
  expect_menu("Roster Menu");

  type("5");  // list pitchers
  expect_page_done();
  expect_shows(2, 2, " Team Roster Pitching   for CUBS      ");
  expect_shows(45, 2, "Totals");
  s().send("x");
  expect_menu("Roster Menu");

  type("6");
  expect_menu("Main Menu");
}

TEST_F(ReportsInPty, PagesTurnWithAnyKey) {
  std::vector<league_files::Row> rows;
  for (int r = 0; r < 20; ++r) {
    char who[24];
    std::snprintf(who, sizeof who, "MAN%02d", r);
    rows.push_back(league_fixture::hitter(who, "SS", 1, 2, 0, 0));
  }
  league_files::write_team_file("team02.sta", {make_record("5/1/93", rows)});
  start();
  type("2");
  expect_menu("Roster Menu");
  type("3");
  expect_shows(21, 10, "Enter Team Name");  // a season list asks no date
  type("REDS");
  expect_page_done();
  expect_shows(71, 2, "Page 1");
  expect_shows(2, 20, " MAN15     |SS|   1|   2|");
  expect_shows(2, 21, std::string(78, ' '));
  s().send("q");
  expect_shows(71, 2, "Page 2");
  expect_page_done();
  expect_shows(2, 5, " MAN16     |SS|   1|   2|");
  expect_shows(2, 8, " MAN19     |SS|   1|   2|");
  expect_shows(2, 21, " Totals       |  20|  40|   0|   0|   0|   0|   0|   0|   0|   0|0.500|");
  s().send(" ");
  expect_menu("Roster Menu");
}

// Player Lk leads stat column k of the hitting menu (the k-th key).
void write_leaders_team() {
  std::vector<league_files::Row> rows;
  for (int k = 0; k <= 10; ++k) {
    std::vector<float> v(16, 1.0f);
    v[1] = 4;
    v[10] = 0.25f;
    for (int c = 11; c < 16; ++c) v[c] = 0;
    v[static_cast<std::size_t>(k)] = k == 10 ? 0.9f : 9.0f;
    rows.push_back(player("L" + std::to_string(k), "CF", v));
  }
  rows.push_back(league_fixture::pitcher("PA", "P", 3, 6, 2, 1));  // ERA 4.5
  rows.push_back(league_fixture::pitcher("PB", "P", 1, 6, 9, 1));  // ERA 1.5
  rows.push_back(league_fixture::pitcher("PC", "P", 2, 6, 5, 1));  // ERA 3.0
  league_files::write_team_file("team01.sta", {make_record("6/1/93", rows)});
}

TEST_F(ReportsInPty, TeamLeadersByEveryHittingKeyAndByEra) {
  write_leaders_team();
  start();
  type("3");
  expect_menu("Leader Menu");
  type("1");  // Enter Team
  type("6");
  type("1");
  type("93");
  type("BRAVES");
  expect_menu("Leader Menu");

  const std::string keys = "123456789AB";
  for (std::size_t k = 0; k < keys.size(); ++k) {
    type("2");
    EXPECT_TRUE(shows(24, 9, "| 1) Sort By Hitting.")) << s().screen_text();
    type("1");
    EXPECT_TRUE(shows(24, 7, "|       Sort Choice           |")) << s().screen_text();
    type(std::string(1, k % 2 ? static_cast<char>(std::tolower(keys[k])) : keys[k]));
    expect_page_done();
    const std::string leader = " L" + std::to_string(k);
    expect_shows(2, 5, leader + std::string(11 - leader.size(), ' ') + "|CF|");
    expect_shows(45, 2, "Totals");
    s().send("x");
    expect_menu("Leader Menu");
  }

  type("2");
  type("2");
  EXPECT_TRUE(shows(24, 7, "|         Sort Choice         |")) << s().screen_text();
  type("5");
  expect_page_done();
  expect_shows(2, 2, " Team Roster Pitching   for BRAVES    ");
  expect_shows(2, 5, " PB        | P|   1|   6|   9|   1| 1.500|");
  expect_shows(2, 6, " PC        | P|   2|   6|   5|   1| 3.000|");
  expect_shows(2, 7, " PA        | P|   3|   6|   2|   1| 4.500|");
  expect_shows(2, 21, " Totals       |   6|  18|  16|   3| 3.000|");
  s().send("x");
  expect_menu("Leader Menu");
}

TEST_F(ReportsInPty, CancellingKeysShowNoPage) {
  start();
  type("3");
  expect_menu("Leader Menu");
  // Each line: the kind menu's key, then (when it gets there) the stat key.
  for (const auto& [kind, stat] : std::vector<std::pair<std::string, std::string>>{
           {"1", "0"}, {"1", "C"}, {"2", "6"}, {"2", "9"}, {"2", "A"}, {"2", "b"}, {"3", ""}, {"x", ""}}) {
    type("2");
    EXPECT_TRUE(shows(24, 9, "| 1) Sort By Hitting.")) << s().screen_text();
    type(kind);
    if (!stat.empty()) {
      EXPECT_TRUE(s().wait_for_text("Sort Choice")) << s().screen_text();
      type(stat);
    }
    expect_menu("Leader Menu");
    EXPECT_EQ(s().text_at(37, 23, 11), std::string(11, ' ')) << kind << stat;
    EXPECT_FALSE(s().wait_for_text("Enter Team Name", 100)) << "a cancelled list asked for a team";
  }
}

TEST_F(ReportsInPty, LeagueLeadersAcrossThreeTeams) {
  start();
  type("3");
  expect_menu("Leader Menu");
  type("3");
  EXPECT_TRUE(shows(24, 9, "| 1) Sort By Hitting.")) << s().screen_text();
  type("1");
  type("1");
  expect_page_done();
  expect_shows(2, 2, " League Leaders Hitting");
  expect_shows(2, 4, "  Name       Team     Pos HitsABs RBIsHRs SOs BBs 2Bs 3Bs RSs SFs AVE");
  expect_shows(2, 5, " GRACE      CUBS      |1B|  5|  9|  3|  1|  0|  0|  0|  0|  0|  0|0.556|");
  expect_shows(2, 6, " GANT       BRAVES    |LF|  3|  4|  3|  2|  0|  0|  0|  0|  0|  0|0.750|");
  expect_shows(2, 7, " LARKIN     REDS      |SS|  2|  4|  1|  1|");
  expect_shows(2, 14, " MADDUX     BRAVES    | P|");
  expect_shows(2, 15, std::string(78, ' '));
  expect_shows(45, 2, "      ");
  s().send("x");
  expect_menu("Leader Menu");

  // No team is current after a league list: team leaders ask for one.
  type("2");
  type("1");
  type("1");
  expect_shows(21, 10, "Enter Team Name");
}

}  // namespace

}  // namespace dugout

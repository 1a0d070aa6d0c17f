/*
 * Merges team pages one after another into a league buffer, each time by the same stat column,
 * then copies the result to the global current_page and checks which rows survived, in what order
 * and under which team. The order of calls is fixed: the buffer is cleared, each team is merged,
 * and the leaders are copied last. Hits are chosen so that the expected row of each player can be
 * worked out by hand, and runs scored are tied to hits to show that a row moved as a whole.
 */
#include "reports/league_merge.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "model/stat_columns.h"
#include "page_fixture.h"

namespace dugout {

namespace {

// A team page of the tests' own, beside the program's.
struct Page {
  TeamPage rows;

  // A row that is never set keeps the "*" that marks it as empty, so a page can hold fewer players
  // than rows and the merge must not take the rest for players.
  Page() {
    for (int r = 0; r < kRows; ++r) {
      name_copy(rows.name[r], "*");
      name_copy(rows.position[r], "*");
      for (int c = 0; c < kStats; ++c) rows.data[c][r] = 0.0f;
    }
  }
  void set(int r, const std::string& player, float hits) {
    name_copy(rows.name[r], player);
    name_copy(rows.position[r], "CF");
    rows.data[kHits][r] = hits;
    rows.data[kRunsScored][r] = hits + 1000;  // travels with its row
  }
};

// `count` players "<prefix>00".. whose hits are first + step * r.
Page team_of(const char* prefix, int count, float first, float step) {
  Page page;
  for (int r = 0; r < count; ++r) {
    char player[24];
    // Two digits keep the names of a fifty-row team distinct and show the row they came from: A05
    // is row 5.
    std::snprintf(player, sizeof player, "%s%02d", prefix, r);
    page.set(r, player, first + step * static_cast<float>(r));
  }
  return page;
}

// Counts up to the first empty row, so leaders must stand at the top without a gap; one after a
// gap would not be counted.
int leader_rows() {
  int n = 0;
  while (n < kRows && !is_empty_row_name(current_page.name[n])) ++n;
  return n;
}

// Catches a merge that moves the sort column but leaves other columns behind: a row with 10 hits
// must still have 1010 runs. It holds only for rows filled through Page::set.
void expect_rows_whole() {
  for (int r = 0; r < leader_rows(); ++r) EXPECT_EQ(current_page.data[kRunsScored][r], current_page.data[kHits][r] + 1000) << r;
}

class LeagueMerge : public ::testing::Test {
 protected:
  // Merges add up in the buffer, so each test has to start from a cleared one, and current_page is
  // a global that outlives the test.
  void SetUp() override {
    reset_globals();
    clear_league_buffer(buffer);
  }
  LeagueBuffer buffer;
};

// Together the teams hold 0 to 59 once each, so row r of the result has 59 - r hits. Row 49 has
// 10, an even number, which is A05 (2 x 5).
TEST_F(LeagueMerge, TwoTeamsOfThirtyKeepTheBestFifty) {
  Page ants = team_of("A", 30, 0, 2);  // even hits 0 to 58
  Page bees = team_of("B", 30, 1, 2);  // odd hits 1 to 59
  merge_team(buffer, ants.rows, "ANTS", kHits);
  merge_team(buffer, bees.rows, "BEES", kHits);
  copy_leaders_to_page(buffer, current_page);

  ASSERT_EQ(leader_rows(), 50);
  EXPECT_EQ(page_names(4), "B29 A29 B28 A28");
  EXPECT_EQ(name_text(current_page.lteam[0]), "BEES");
  EXPECT_EQ(name_text(current_page.lteam[1]), "ANTS");
  EXPECT_EQ(name_text(current_page.name[49]), "A05");  // hits 10; 0 to 9 dropped
  EXPECT_EQ(current_page.data[kHits][49], 10.0f);
  EXPECT_EQ(name_text(current_page.position[49]), "CF");
  expect_rows_whole();
}

// Both pages are full, so the hundred values 0 to 99 compete and each team keeps 25 rows. The last
// two rows have 51 and 50 hits, one from each team.
TEST_F(LeagueMerge, ATeamUsingAllFiftyRowsLosesNoCarriedRow) {
  Page first = team_of("F", 50, 0, 2);   // 0, 2 .. 98
  Page second = team_of("S", 50, 1, 2);  // 1, 3 .. 99
  merge_team(buffer, first.rows, "FIRST", kHits);
  merge_team(buffer, second.rows, "SECOND", kHits);
  copy_leaders_to_page(buffer, current_page);

  ASSERT_EQ(leader_rows(), 50);
  for (int r = 0; r < 50; ++r) EXPECT_EQ(current_page.data[kHits][r], static_cast<float>(99 - r)) << r;
  EXPECT_EQ(page_names(2), "S49 F49");
  EXPECT_EQ(name_text(current_page.lteam[48]), "SECOND");
  EXPECT_EQ(name_text(current_page.lteam[49]), "FIRST");
  expect_rows_whole();
}

// The 49 players with 20 hits and EDGEONE fill all fifty places, so EDGETWO could enter only by
// pushing out an equal value.
TEST_F(LeagueMerge, EqualValuesAtTheFiftiethPlaceKeepTheCarriedRow) {
  Page first = team_of("T", 49, 20, 0);
  first.set(49, "EDGEONE", 5);
  Page second;
  second.set(0, "EDGETWO", 5);
  merge_team(buffer, first.rows, "ONE", kHits);
  merge_team(buffer, second.rows, "TWO", kHits);
  copy_leaders_to_page(buffer, current_page);

  ASSERT_EQ(leader_rows(), 50);
  EXPECT_EQ(name_text(current_page.name[49]), "EDGEONE");
  EXPECT_EQ(name_text(current_page.lteam[49]), "ONE");
  for (int r = 0; r < 49; ++r) EXPECT_EQ(current_page.data[kHits][r], 20.0f);
}

// Rows are not joined by name: both SMITHs stay, each with the team it was merged under. Row 2
// shows that what follows the leaders is blank.
TEST_F(LeagueMerge, SameNameOnTwoTeamsKeepsEachTeam) {
  Page first, second;
  first.set(0, "SMITH", 3);
  second.set(0, "SMITH", 8);
  merge_team(buffer, first.rows, "ONE", kHits);
  merge_team(buffer, second.rows, "TWO", kHits);
  copy_leaders_to_page(buffer, current_page);
  ASSERT_EQ(leader_rows(), 2);
  EXPECT_EQ(name_text(current_page.lteam[0]), "TWO");
  EXPECT_EQ(name_text(current_page.lteam[1]), "ONE");
  EXPECT_EQ(name_text(current_page.lteam[2]), "");
  EXPECT_EQ(name_text(current_page.position[2]), "*");
}

// The direction follows the column: ERA ascends where hits descend. NONE was never given an ERA,
// and its 0 sorts ahead of 2.25 and 6.5.
TEST_F(LeagueMerge, EraSortsLowestFirstAcrossTeams) {
  Page first, second;
  first.set(0, "HIGH", 0);
  first.rows.data[kEra][0] = 6.5f;
  first.set(1, "NONE", 0);
  second.set(0, "LOW", 0);
  second.rows.data[kEra][0] = 2.25f;
  merge_team(buffer, first.rows, "ONE", kEra);
  merge_team(buffer, second.rows, "TWO", kEra);
  copy_leaders_to_page(buffer, current_page);
  EXPECT_EQ(page_names(3), "NONE LOW HIGH");
}

TEST_F(LeagueMerge, NoTeamLeavesAnEmptyPage) {
  copy_leaders_to_page(buffer, current_page);
  EXPECT_EQ(leader_rows(), 0);
  for (int r = 0; r < kRows; ++r) {
    EXPECT_EQ(name_text(current_page.position[r]), "*");
    EXPECT_EQ(name_text(current_page.lteam[r]), "");
  }
}

TEST_F(LeagueMerge, TwentyFullTeamsKeepFiftyDistinctRows) {
  for (int t = 0; t < kSlots; ++t) {
    char prefix[16], team[24];
    std::snprintf(prefix, sizeof prefix, "%c", 'A' + t);
    std::snprintf(team, sizeof team, "TEAM%02d", t);
    // Hits are t + 20 x r, so no value occurs twice among the teams. The best fifty are 950 to
    // 999: rows 49 and 48 of every team, and row 47 of the last ten.
    Page page = team_of(prefix, 50, static_cast<float>(t), 20);  // every team reaches the top
    merge_team(buffer, page.rows, team, kHits);
  }
  copy_leaders_to_page(buffer, current_page);
  ASSERT_EQ(leader_rows(), 50);
  std::set<std::string> seen;
  // Name and team together identify a row, so one that was copied twice would make the set smaller
  // than fifty.
  for (int r = 0; r < 50; ++r) seen.insert(std::string(name_text(current_page.name[r])) + "/" + std::string(name_text(current_page.lteam[r])));
  EXPECT_EQ(seen.size(), 50u);
  EXPECT_EQ(current_page.data[kHits][0], 999.0f);  // 19 + 20 * 49
  for (int r = 1; r < 50; ++r) EXPECT_GE(current_page.data[kHits][r - 1], current_page.data[kHits][r]);
  expect_rows_whole();
}

}  // namespace

}  // namespace dugout

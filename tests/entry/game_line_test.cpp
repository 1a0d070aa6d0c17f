/*
 * Checks how one typed line is merged into the page in memory, without dialog or file. The tests
 * fill current_page with players and "*" rows, put a name in context.player_name, then call
 * game_line_row, add_hitting_line or add_pitching_line and look at the row. Both functions share
 * that state: the name comes from the context, while the caller passes the row and the counts.
 * Counts are added to what the row holds, and the average or ERA is worked out again from the
 * sums.
 */
#include "entry/game_line.h"

#include <gtest/gtest.h>

#include "model/globals.h"
#include "model/name_field.h"
#include "model/stat_columns.h"

namespace dugout {

namespace {

// A page of `used` players named P0, P1, ... and empty rows after them.
void page_with_players(int used) {
  // The reset clears the counts left by an earlier test or loop pass. The "*" written below is
  // what marks a row as empty, so without it a new player would find no free row.
  reset_globals();
  for (int r = 0; r < kRows; ++r) {
    name_copy(current_page.name[r], "*");
    name_copy(current_page.position[r], "*");
  }
  for (int r = 0; r < used; ++r) {
    name_copy(current_page.name[r], "P" + std::to_string(r));
    name_copy(current_page.position[r], "LF");
  }
}

TEST(GameLineRow, ExistingPlayerOrFirstEmptyRowBelow48) {
  page_with_players(3);
  name_copy(context.player_name, "P1");
  EXPECT_EQ(game_line_row(), 1);
  name_copy(context.player_name, "NEWBIE");
  EXPECT_EQ(game_line_row(), 3);
  // Row 47 is the last one a new player can get. With rows 0 to 47 taken the answer is -1, yet a
  // player already sitting in row 47 is still found, since the limit holds for new names only.
  page_with_players(47);
  EXPECT_EQ(game_line_row(), 47);
  page_with_players(48);
  EXPECT_EQ(game_line_row(), -1);
  name_copy(context.player_name, "P47");
  EXPECT_EQ(game_line_row(), 47);
}

TEST(AddHittingLine, NewRowTakesNamePositionAndCounts) {
  page_with_players(0);
  name_copy(context.player_name, "SMITH");
  const float line[kHittingCounts] = {2, 4, 1, 1, 1, 0, 1, 0, 1, 0};
  add_hitting_line(0, line, "ss");
  EXPECT_STREQ(current_page.name[0], "SMITH");
  EXPECT_STREQ(current_page.position[0], "ss");
  const float expected[kHittingCounts] = {2, 4, 1, 1, 1, 0, 1, 0, 1, 0};
  for (int c = 0; c < kHittingCounts; ++c) EXPECT_EQ(current_page.data[c][0], expected[c]) << c;
  // 2 hits in 4 at bats give 0.5, which a float holds exactly, so plain equality works here.
  EXPECT_EQ(current_page.data[kAverage][0], 0.5f);
  // A hitting line must leave the pitching columns, from kEarnedRuns up, at zero.
  for (int c = kEarnedRuns; c < kStats; ++c) EXPECT_EQ(current_page.data[c][0], 0.0f) << c;
}

TEST(AddHittingLine, SecondLineAddsUpAndKeepsThePosition) {
  page_with_players(2);
  name_copy(context.player_name, "P1");
  const float first[kHittingCounts] = {1, 3, 0, 0, 2, 1, 0, 0, 0, 1};
  const float second[kHittingCounts] = {2, 4, 3, 1, 0, 0, 1, 1, 2, 0};
  // The row already has a player, so the empty position argument must not replace his "LF".
  add_hitting_line(1, first, "");
  add_hitting_line(1, second, "");
  EXPECT_STREQ(current_page.position[1], "LF");
  const float sums[kHittingCounts] = {3, 7, 3, 1, 2, 1, 1, 1, 2, 1};
  for (int c = 0; c < kHittingCounts; ++c) EXPECT_EQ(current_page.data[c][1], sums[c]) << c;
  // The average comes from the summed counts, 3 hits in 7 at bats, and not from averaging 1/3 and
  // 2/4. The expected value is divided in double and then narrowed, because the comparison is
  // exact.
  EXPECT_EQ(current_page.data[kAverage][1], static_cast<float>(3.0 / 7.0));
}

TEST(AddHittingLine, AverageCasesFromTheSums) {
  struct Case {
    float hits, at_bats, old_average, average;
  } cases[] = {
      {3, 2, 0.0f, 1.5f},     // more hits than at bats is accepted
      {0, 0, 0.0f, 0.0f},     // a line of zeros keeps AVE 0
      {2, 0, 0.25f, 0.25f},   // no at bats keeps what the row had
      {1, 3, 0.0f, static_cast<float>(1.0 / 3.0)},
  };
  for (const Case& c : cases) {
    page_with_players(1);
    name_copy(context.player_name, "P0");
    // The old average is planted first so that the case without at bats can show it survives: 2
    // for 0 leaves 0.25 standing instead of dividing by zero.
    current_page.data[kAverage][0] = c.old_average;
    // The eight counts not listed are zero-initialised, so just hits and at bats matter.
    const float line[kHittingCounts] = {c.hits, c.at_bats};
    add_hitting_line(0, line, "");
    EXPECT_EQ(current_page.data[kAverage][0], c.average) << c.hits << "/" << c.at_bats;
  }
}

TEST(AddPitchingLine, NewRowIsPAndEraFromTheSums) {
  struct Case {
    float earned_runs, innings, era;
  } cases[] = {
      {2, 9, 2.0f},
      {1, 3, 3.0f},
      {10, 7, static_cast<float>(90.0 / 7.0)},
      {5, 0, 0.0f},  // no innings keeps the ERA of the new row
  };
  for (const Case& c : cases) {
    // A fresh page for each case is needed because counts add up; otherwise the second case would
    // see 3 earned runs in 12 innings.
    page_with_players(0);
    name_copy(context.player_name, "JONES");
    // The order is earned runs, innings, strikeouts, walks. The ERA is earned runs times nine over
    // innings, so 1 run in 3 innings gives 3.0.
    const float line[kPitchingCounts] = {c.earned_runs, c.innings, 4, 2};
    add_pitching_line(0, line);
    EXPECT_STREQ(current_page.name[0], "JONES");
    EXPECT_STREQ(current_page.position[0], "P");
    EXPECT_EQ(current_page.data[kEarnedRuns][0], c.earned_runs);
    EXPECT_EQ(current_page.data[kInnings][0], c.innings);
    EXPECT_EQ(current_page.data[kPitcherStrikeOuts][0], 4.0f);
    EXPECT_EQ(current_page.data[kPitcherWalks][0], 2.0f);
    EXPECT_EQ(current_page.data[kEra][0], c.era) << c.earned_runs << "/" << c.innings;
    for (int col = kHits; col <= kAverage; ++col) EXPECT_EQ(current_page.data[col][0], 0.0f) << col;
  }
}

TEST(AddPitchingLine, HitterWhoPitchesKeepsHisPositionAndBothLines) {
  page_with_players(1);
  name_copy(context.player_name, "P0");
  name_copy(current_page.position[0], "SS");
  // A hitting line is planted by hand to prove that adding pitching counts does not disturb it.
  current_page.data[kHits][0] = 2;
  current_page.data[kAtBats][0] = 4;
  current_page.data[kAverage][0] = 0.5f;
  const float first[kPitchingCounts] = {1, 2, 3, 0};
  const float second[kPitchingCounts] = {2, 4, 1, 1};
  add_pitching_line(0, first);
  add_pitching_line(0, second);
  EXPECT_STREQ(current_page.position[0], "SS");
  EXPECT_EQ(current_page.data[kHits][0], 2.0f);
  EXPECT_EQ(current_page.data[kAverage][0], 0.5f);
  EXPECT_EQ(current_page.data[kEarnedRuns][0], 3.0f);
  EXPECT_EQ(current_page.data[kInnings][0], 6.0f);
  EXPECT_EQ(current_page.data[kPitcherStrikeOuts][0], 4.0f);
  EXPECT_EQ(current_page.data[kPitcherWalks][0], 1.0f);
  // The sums are 3 earned runs in 6 innings, so 3 * 9 / 6 = 4.5. The two lines taken alone would
  // both give 4.5 as well, so the summing itself is shown by the counts above.
  EXPECT_EQ(current_page.data[kEra][0], 4.5f);
}

}  // namespace

}  // namespace dugout

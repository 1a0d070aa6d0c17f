/*
 * Drives update_pitcher from scripted keys, in the same way as the hitter tests, and reads the
 * saved team file back. The keys are the old-data answer if asked, the player name, a "y" if he is
 * already in the game, then earned runs, innings, strikeouts, walks and the save answer. No
 * position is typed: a new player is stored as "P" and an existing one keeps his own. One test
 * runs the hitter dialog first, since both dialogs write to the same row of the same game.
 */
#include "entry/pitcher_entry.h"

#include <gtest/gtest.h>

#include <string>

#include "entry/hitter_entry.h"
#include "entry_fixture.h"
#include "model/stat_columns.h"

namespace dugout {

namespace entry_test {
namespace {

constexpr int kForm = 25;
// Form rows are green, the invalid-data notice is red. The frame behind them has attribute 0x71.
constexpr int kGreen = 0x2F;
constexpr int kRed = 0x4F;

class PitcherEntry : public EntryTest {};

TEST_F(PitcherEntry, NewPitcherFormIsPAndEra) {
  // The keys end at the save question, so the filled-in form stays on the screen.
  ASSERT_FALSE(run(update_pitcher, "jones\n2\n9\n5\n1\n"));
  EXPECT_EQ(text(kForm, 7, 26), "|JONES      TIGERS       |");
  EXPECT_EQ(text(kForm, 8, 26), "|                        |");
  EXPECT_EQ(text(kForm, 9, 26), "| ERs    2               |");
  EXPECT_EQ(text(kForm, 10, 26), "| IPs    9               |");
  EXPECT_EQ(text(kForm, 11, 26), "| SOs    5               |");
  EXPECT_EQ(text(kForm, 12, 26), "| BBs    1               |");
  for (int row = 13; row <= 17; ++row) EXPECT_EQ(text(kForm, row, 26), "|                        |") << row;
  EXPECT_EQ(text(kForm, 18, 26), "|        Save Y/N ?      |");
  for (int row = 7; row <= 18; ++row) EXPECT_TRUE(all_attr(kForm, row, 26, kGreen)) << row;
  EXPECT_TRUE(all_attr(kForm, 19, 26, 0x71));  // box row 13 is never written
  EXPECT_EQ(console_cursor_x(), kForm + 19);
  EXPECT_EQ(console_cursor_y(), 18);

  ASSERT_TRUE(run(update_pitcher, "jones\n2\n9\n5\n1\ny\n"));
  const auto records = stored();
  ASSERT_EQ(records.size(), 1u);
  const Row& row = records[0].rows[0];
  EXPECT_EQ(row.name, "JONES");
  EXPECT_EQ(row.position, "P");
  // The hitting columns and the average stay zero. The pitching counts follow in the order typed,
  // and the last column is the ERA, 2 * 9 / 9 = 2.0.
  const std::array<float, 16> expected = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 9, 5, 1, 2.0f};
  EXPECT_EQ(row.stats, expected);
}

// Innings are kept as typed text, so that an empty string can stand for a bare Enter, which is
// read as zero innings.
struct EraCase {
  const char* earned_runs;
  const char* innings;
  float era;
};

// Takes the fixture from PitcherEntry and the case from the parameter interface, so SetUp gives
// each case its own empty team file.
class PitcherEra : public PitcherEntry, public ::testing::WithParamInterface<EraCase> {};

TEST_P(PitcherEra, IsStoredAsEarnedRunsTimesNineOverInnings) {
  const EraCase& c = GetParam();
  // The two bare Enters are strikeouts and walks. 10 earned runs in 7 innings, for example, must
  // come back as 90/7.
  ASSERT_TRUE(run(update_pitcher, "jones\n" + std::string(c.earned_runs) + "\n" + c.innings + "\n\n\nY\n"));
  const auto records = stored();
  EXPECT_EQ(records.at(0).rows[0].stats[kEra], c.era);
}

// No innings: no ERA rather than a division by zero.
INSTANTIATE_TEST_SUITE_P(Cases, PitcherEra,
                         ::testing::Values(EraCase{"1", "3", 3.0f}, EraCase{"10", "7", static_cast<float>(90.0 / 7.0)},
                                           EraCase{"4", "", 0.0f}));

TEST_F(PitcherEntry, FractionOfAnInningIsInvalid) {
  // Innings are a whole count like the other fields, so the point in "6.2" makes the entry
  // invalid.
  ASSERT_FALSE(run(update_pitcher, "jones\n1\n6.2\n"));
  EXPECT_EQ(text(kForm, 10, 26), "    Invalid Data          ");
  EXPECT_EQ(text(kForm, 11, 26), "    (Hit Any Key)         ");
  EXPECT_TRUE(all_attr(kForm, 10, 26, kRed));
  EXPECT_TRUE(all_attr(kForm, 11, 26, kRed));
  // A space is enough to dismiss the notice. Both covered rows are redrawn empty and the cursor is
  // back on IPs, so that count is asked for again.
  ASSERT_FALSE(run(update_pitcher, "jones\n1\n6.2\n "));
  EXPECT_EQ(text(kForm, 10, 26), "| IPs                    |");
  EXPECT_EQ(text(kForm, 11, 26), "| SOs                    |");
  EXPECT_EQ(console_cursor_x(), kForm + 6);
  EXPECT_EQ(console_cursor_y(), 10);
}

TEST_F(PitcherEntry, InvalidLastCountRedrawsTheRowWithoutLabel) {
  // The notice for the last count also covers the blank row below it. After the key that row must
  // be blank again, and the save row further down is unaffected.
  ASSERT_FALSE(run(update_pitcher, "jones\n1\n6\n2\n-1\nk"));
  EXPECT_EQ(text(kForm, 12, 26), "| BBs                    |");
  EXPECT_EQ(text(kForm, 13, 26), "|                        |");
  EXPECT_EQ(text(kForm, 18, 26), "|        Save Y/N ?      |");
}

TEST_F(PitcherEntry, HitterWhoAlsoPitchesKeepsHisPosition) {
  flags.flag_old_known = 0;
  // Eight bare Enters follow the at bats, one for each remaining hitting count, before the save
  // answer.
  ASSERT_TRUE(run(update_hitter, "smith\nSS\n2\n4\n\n\n\n\n\n\n\n\ny\n"));
  // The "y" confirms the player just stored. He keeps "SS", and his pitching counts go into the
  // same row: 3 * 9 / 6 = 4.5.
  ASSERT_TRUE(run(update_pitcher, "smith\ny\n3\n6\n4\n2\ny\n"));
  const auto records = stored();
  ASSERT_EQ(records.size(), 1u);
  const Row& row = records[0].rows[0];
  EXPECT_EQ(row.name, "SMITH");
  EXPECT_EQ(row.position, "SS");
  const std::array<float, 16> both = {2, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 3, 6, 4, 2, 4.5f};
  EXPECT_EQ(row.stats, both);
  // Row 1 is still empty, so pitching did not add him a second time.
  EXPECT_EQ(records[0].rows[1].name, "*");
}

TEST_F(PitcherEntry, SecondPitchingLineAddsUp) {
  store({game(kDate, {player("JONES", "P", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 4, 3, 1, 4.5f})})});
  // The first "y" accepts the stored game, the second the existing player.
  ASSERT_TRUE(run(update_pitcher, "y\njones\ny\n1\n5\n2\n0\ny\n"));
  const auto records = stored();
  ASSERT_EQ(records.size(), 1u);
  // Earned runs 2 + 1 = 3 and innings 4 + 5 = 9 give an ERA of 3.0. It comes from the sums;
  // averaging the stored 4.5 with the new line's 1.8 would give 3.15.
  const std::array<float, 16> sums = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 9, 5, 1, 3.0f};
  EXPECT_EQ(records[0].rows[0].stats, sums);
}

TEST_F(PitcherEntry, OldDataQuestionDeclinedDropsTheDate) {
  store({game(kDate, {player("JONES", "P")})});
  const std::string before = team_bytes();
  ASSERT_FALSE(run(update_pitcher, ""));
  EXPECT_EQ(text(25, 10, 25), " Old Data 5/7/93         ");
  // The first run ended without an answer, so the question comes up again here and takes the "N".
  ASSERT_TRUE(run(update_pitcher, "N\n"));
  EXPECT_EQ(std::string(context.enter_date), "");
  EXPECT_EQ(team_bytes(), before);
}

TEST_F(PitcherEntry, DeclinedSaveLeavesTheFileByteIdentical) {
  // JONES is stored only under another date. He is therefore new to the game of 5/7/93, and the
  // keys hold no answer to an existing-player question.
  store({game("4/30/93", {player("JONES", "P", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1})})});
  const std::string before = team_bytes();
  ASSERT_TRUE(run(update_pitcher, "jones\n2\n9\n5\n1\nn\n"));
  EXPECT_EQ(team_bytes(), before);
}

}  // namespace
}  // namespace entry_test

}  // namespace dugout

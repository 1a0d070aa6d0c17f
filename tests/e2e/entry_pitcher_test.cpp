// The pitcher entry in the real program.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "entry_session.h"

namespace dugout {

namespace entry_e2e {
namespace {

// Runs pitchers' lines through the program and checks the form, the notice for a bad count and the
// stored row. The path is that of a hitter's entry, but with choice 3, no position field and four
// counts. The counts land in stats 11 to 14 and the earned run average in stat 15, while stats 0
// to 10 of the same row are left to hitting. That split lets one player hold both lines.
class PitcherEntryE2E : public EntrySession {};

TEST_F(PitcherEntryE2E, NewPitcherIsPWithEra) {
  PtySession session = up_to_player("3");
  session.send("jones\r");
  // A new pitcher is not asked for a position: the cursor goes straight to row 9, row 8 stays
  // blank, and "P" is stored for him.
  ASSERT_TRUE(cursor_at(session, {kPitcherCountColumn, kEarnedRunsRow}));
  EXPECT_EQ(session.text_at(kFormLeft, 7, 26), "|JONES      TIGERS       |");
  EXPECT_EQ(session.text_at(kFormLeft, 8, 26), "|                        |");
  EXPECT_EQ(session.text_at(kFormLeft, 9, 26), "| ERs                    |");
  EXPECT_EQ(session.text_at(kFormLeft, 18, 26), "|        Save Y/N ?      |");
  // Four counts take rows 9 to 12; the save question follows further down, on row 18.
  type_counts(session, kPitcherCountColumn, kEarnedRunsRow, {"2", "9", "7", "3"});
  ASSERT_TRUE(cursor_at(session, kPitcherSave));
  EXPECT_EQ(session.text_at(kFormLeft, 9, 26), "| ERs    2               |");
  EXPECT_EQ(session.text_at(kFormLeft, 10, 26), "| IPs    9               |");
  EXPECT_EQ(session.text_at(kFormLeft, 11, 26), "| SOs    7               |");
  EXPECT_EQ(session.text_at(kFormLeft, 12, 26), "| BBs    3               |");
  // This form starts at row 7 and ends at row 18, so row 19 must show the frame again.
  for (int row = 7; row <= 18; ++row) EXPECT_EQ(session.attr_at(kFormLeft, row), kGreen) << row;
  EXPECT_EQ(session.attr_at(kFormLeft, 19), kFrame);
  session.send("y\r");
  ASSERT_TRUE(update_menu_back(session));
  const auto records = stored();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].rows[0].name, "JONES");
  EXPECT_EQ(records[0].rows[0].position, "P");
  // The average is earned runs times 9 by innings: 2 * 9 / 9 = 2.0.
  const std::array<float, 16> expected = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 9, 7, 3, 2.0f};
  EXPECT_EQ(records[0].rows[0].stats, expected);
}

TEST_F(PitcherEntryE2E, FractionOfAnInningIsAskedAgain) {
  PtySession session = up_to_player("3");
  session.send("jones\r");
  // Innings are whole numbers, so "6.2" is refused at row 10 and the notice covers rows 10 and 11.
  type_counts(session, kPitcherCountColumn, kEarnedRunsRow, {"1", "6.2"});
  ASSERT_TRUE(shows(session, "    (Hit Any Key)         "));
  EXPECT_EQ(session.text_at(kFormLeft, 10, 26), "    Invalid Data          ");
  EXPECT_EQ(session.text_at(kFormLeft, 11, 26), "    (Hit Any Key)         ");
  EXPECT_EQ(session.attr_at(kFormLeft, 10), kRed);
  session.send(" ");
  // Entry goes on at row 10, not from the top: the 1 earned run typed before the notice still
  // counts.
  type_counts(session, kPitcherCountColumn, 10, {"3", "", ""});
  ASSERT_TRUE(cursor_at(session, kPitcherSave));
  EXPECT_EQ(session.text_at(kFormLeft, 11, 26), "| SOs    0               |");
  session.send("y\r");
  ASSERT_TRUE(update_menu_back(session));
  // 1 * 9 / 3 = 3.0, from the kept earned run and the retyped innings.
  EXPECT_EQ(stored().at(0).rows[0].stats[15], 3.0f);
}

TEST_F(PitcherEntryE2E, HitterWhoAlsoPitchesKeepsHisPosition) {
  // SMITH has a hitting line only, 2 for 4 with 0.5, and is in row 1, so a write to the first row
  // would be noticed.
  store({league_files::make_record(kDate, {player("JONES", "C", {1, 3}), player("SMITH", "SS", {2, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f})})});
  PtySession session = up_to_player("3", "y");
  session.send("smith\r");
  ASSERT_TRUE(cursor_at(session, {42, 11}));
  EXPECT_EQ(session.text_at(20, 10, 34), " Player SMITH      Already Exists.");
  session.send("y\r");
  type_counts(session, kPitcherCountColumn, kEarnedRunsRow, {"3", "6", "4", "2"});
  ASSERT_TRUE(cursor_at(session, kPitcherSave));
  session.send("y\r");
  ASSERT_TRUE(update_menu_back(session));
  const auto records = stored();
  ASSERT_EQ(records.size(), 1u);
  const Row& smith = records[0].rows[1];
  // The "P" is for new players; one already in the game keeps what is stored.
  EXPECT_EQ(smith.position, "SS");
  // Hitting stats 0 to 10 are untouched and the pitching counts are filled in beside them, with 3
  // * 9 / 6 = 4.5 as the average.
  const std::array<float, 16> both = {2, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 3, 6, 4, 2, 4.5f};
  EXPECT_EQ(smith.stats, both);
}

}  // namespace
}  // namespace entry_e2e

}  // namespace dugout

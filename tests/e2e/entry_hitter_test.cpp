// The hitter entry in the real program: the form as a user sees it, the
// counts as typed, and the game line as it lands in the team file.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "entry_session.h"

namespace dugout {

namespace entry_e2e {
namespace {

// Types hitters' lines into the program through a terminal session and checks the form's text and
// colours, the questions asked on the way, and the bytes or decoded records of the team file. A
// test that needs earlier games puts them on file before the session starts, then goes through the
// menus, sends name, position and counts, and answers the save question. The waits carry the
// order: a screen read straight after a send could still see the old picture, so the cursor or a
// known text is awaited first. A saved result is read from the file once the Update Menu is back.
class HitterEntryE2E : public EntrySession {};

TEST_F(HitterEntryE2E, NewHitterWithAllTenCounts) {
  // No answer to the old-data question is passed, because SetUp leaves a team file without games
  // and the question is not expected.
  PtySession session = up_to_player("2");
  EXPECT_EQ(session.text_at(20, 10, 40), " Enter Player Name                      ");
  session.send("smith\r");
  // A new player starts at the position field on row 8, one row above Hits.
  ASSERT_TRUE(cursor_at(session, {32, 8}));
  EXPECT_EQ(session.text_at(kFormLeft, 6, 26), "|   5/7/93               |");
  EXPECT_EQ(session.text_at(kFormLeft, 7, 26), "| SMITH      TIGERS      |");
  EXPECT_EQ(session.text_at(kFormLeft, 8, 26), "| Pos                    |");
  EXPECT_EQ(session.text_at(kFormLeft, 9, 26), "| Hits                   |");
  EXPECT_EQ(session.text_at(kFormLeft, 10, 26), "| Atbat                  |");
  EXPECT_EQ(session.text_at(kFormLeft, 18, 26), "| SFs                    |");
  EXPECT_EQ(session.text_at(kFormLeft, 19, 26), "|      Save Y/N ?        |");
  // Mixed case on purpose: the name typed as "smith" comes back as SMITH, while the position must
  // stay "Ss" on the form and in the file.
  session.send("Ss\r");
  // Ten counts fill rows 9 to 18, so the Enter after the last one moves on to the save question on
  // row 19.
  type_counts(session, kHitterCountColumn, kHitsRow, {"3", "4", "2", "1", "0", "1", "1", "0", "2", "1"});
  ASSERT_TRUE(cursor_at(session, kHitterSave));
  EXPECT_EQ(session.text_at(kFormLeft, 8, 26), "| Pos    Ss              |");
  EXPECT_EQ(session.text_at(kFormLeft, 9, 26), "| Hits    3              |");
  EXPECT_EQ(session.text_at(kFormLeft, 10, 26), "| Atbat   4              |");
  EXPECT_EQ(session.text_at(kFormLeft, 11, 26), "| RBIs    2              |");
  EXPECT_EQ(session.text_at(kFormLeft, 12, 26), "| HRs     1              |");
  EXPECT_EQ(session.text_at(kFormLeft, 13, 26), "| SOs     0              |");
  EXPECT_EQ(session.text_at(kFormLeft, 14, 26), "| BBs     1              |");
  EXPECT_EQ(session.text_at(kFormLeft, 15, 26), "| 2Bs     1              |");
  EXPECT_EQ(session.text_at(kFormLeft, 16, 26), "| 3Bs     0              |");
  EXPECT_EQ(session.text_at(kFormLeft, 17, 26), "| RSs     2              |");
  EXPECT_EQ(session.text_at(kFormLeft, 18, 26), "| SFs     1              |");
  // Both borders are checked, columns 25 and 25 + 25 = 50. Row 20 below must already have the
  // frame's colour, which proves that the form ends at row 19.
  for (int row = 6; row <= 19; ++row) {
    EXPECT_EQ(session.attr_at(kFormLeft, row), kGreen) << row;
    EXPECT_EQ(session.attr_at(kFormLeft + 25, row), kGreen) << row;
  }
  EXPECT_EQ(session.attr_at(kFormLeft, 20), kFrame);
  // Nothing may reach the file before the save question is answered; a file without records has no
  // bytes at all.
  EXPECT_EQ(team_bytes(), "");

  session.send("y\r");
  ASSERT_TRUE(update_menu_back(session));
  const auto records = stored();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(team_bytes().size(), league_files::kRecordSize);
  EXPECT_EQ(records[0].date, "5/7/93");
  EXPECT_EQ(records[0].rows[0].name, "SMITH");
  EXPECT_EQ(records[0].rows[0].position, "Ss");
  // Stats 0 to 9 are the counts in the order of the form, stat 10 is hits by at bats, 3 / 4 =
  // 0.75, and stats 11 to 15 belong to pitching and stay 0.
  const std::array<float, 16> expected = {3, 4, 2, 1, 0, 1, 1, 0, 2, 1, 0.75f, 0, 0, 0, 0, 0};
  EXPECT_EQ(records[0].rows[0].stats, expected);
  // A row without a player carries the name "*", so this shows that one row was filled.
  EXPECT_EQ(records[0].rows[1].name, "*");
}

TEST_F(HitterEntryE2E, InvalidCountNoticeForBadInputs) {
  // A letter, a sign, a decimal point, a leading space, and a letter between digits within the
  // first four characters.
  for (const char* bad : {"x", "-1", "1.5", " 7", "12a4"}) {
    SCOPED_TRACE(bad);
    // Empties the team file again. The round before saved a game of this date, so without this the
    // old-data question would come up and the wait for the player prompt would fail.
    SetUp();
    PtySession session = up_to_player("2");
    session.send("jones\rlf\r");
    // The good 2 goes to row 9 and the bad text to row 10. type_counts does not wait after its
    // last Enter, so the notice has to be awaited separately.
    type_counts(session, kHitterCountColumn, kHitsRow, {"2", bad});
    // The notice covers the At bats row and the RBIs row below it.
    ASSERT_TRUE(shows(session, "   (Hit Any Key)          "));
    EXPECT_EQ(session.text_at(kFormLeft, 10, 26), " Invalid Data             ");
    EXPECT_EQ(session.text_at(kFormLeft, 11, 26), "   (Hit Any Key)          ");
    EXPECT_EQ(session.attr_at(kFormLeft, 10), kRed);
    EXPECT_EQ(session.attr_at(kFormLeft + 25, 11), kRed);
    // The key dismisses the notice and must not land in the field: row 10 is expected empty, with
    // the cursor back on it and the earlier 2 kept.
    session.send("q");
    ASSERT_TRUE(cursor_at(session, {kHitterCountColumn, 10}));
    EXPECT_EQ(session.text_at(kFormLeft, 9, 26), "| Hits    2              |");
    EXPECT_EQ(session.text_at(kFormLeft, 10, 26), "| Atbat                  |");
    EXPECT_EQ(session.text_at(kFormLeft, 11, 26), "| RBIs                   |");
    EXPECT_EQ(session.attr_at(kFormLeft, 10), kGreen);
    EXPECT_EQ(session.attr_at(kFormLeft, 11), kGreen);
    // Entry resumes at row 10 with the nine counts still open, rows 10 to 18; the empty ones count
    // as 0.
    type_counts(session, kHitterCountColumn, 10, {"8", "", "", "", "", "", "", "", ""});
    ASSERT_TRUE(cursor_at(session, kHitterSave));
    session.send("y\r");
    ASSERT_TRUE(update_menu_back(session));
    const auto records = stored();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].rows[0].stats[0], 2.0f);
    EXPECT_EQ(records[0].rows[0].stats[1], 8.0f);
    // 2 hits in 8 at bats, 2 / 8 = 0.25, so the rejected text left no trace in the average.
    EXPECT_EQ(records[0].rows[0].stats[10], 0.25f);
  }
}

TEST_F(HitterEntryE2E, GoodEdgeInputs) {
  PtySession session = up_to_player("2");
  session.send("jones\r3b\r");
  // Empty is 0, 0007 is 7, five digits are the first four.
  type_counts(session, kHitterCountColumn, kHitsRow, {"", "0007", "12345", "", "", "", "", "", "", ""});
  ASSERT_TRUE(cursor_at(session, kHitterSave));
  // Eleven cells from column 25 end at column 35, the last cell of a count: counts are
  // right-aligned in columns 32 to 35, which 1234 fills completely.
  EXPECT_EQ(session.text_at(kFormLeft, 9, 11), "| Hits    0");
  EXPECT_EQ(session.text_at(kFormLeft, 10, 11), "| Atbat   7");
  EXPECT_EQ(session.text_at(kFormLeft, 11, 11), "| RBIs 1234");
  session.send("Y\r");
  ASSERT_TRUE(update_menu_back(session));
  // The average at stat 10 is 0 / 7 = 0.
  const std::array<float, 16> expected = {0, 7, 1234, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(stored().at(0).rows[0].stats, expected);
}

TEST_F(HitterEntryE2E, SecondLineForTheSamePlayerAndDateAddsUp) {
  // SMITH is in both games, so adding to the wrong date would show up. In the game of kDate he is
  // in row 1, behind JONES.
  store({league_files::make_record("4/30/93", {player("SMITH", "SS", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1})}),
         league_files::make_record(kDate, {player("JONES", "C", {0, 2}),
                                           player("SMITH", "SS", {1, 3, 1, 0, 1, 0, 1, 0, 0, 0, 1.0f / 3})})});
  const std::string before = team_bytes();
  PtySession session = up_to_player("2", "y");
  session.send("smith\r");
  // The cursor waits for the answer to the question whether to update the player who already
  // exists.
  ASSERT_TRUE(cursor_at(session, {42, 11}));
  session.send("y\r");
  // A player already in the game: no position row, the first field is Hits.
  ASSERT_TRUE(cursor_at(session, {kHitterCountColumn, kHitsRow}));
  EXPECT_EQ(session.text_at(kFormLeft, 8, 26), "|                        |");
  type_counts(session, kHitterCountColumn, kHitsRow, {"2", "1", "", "1", "", "2", "", "1", "1", "1"});
  ASSERT_TRUE(cursor_at(session, kHitterSave));
  session.send("y\r");
  ASSERT_TRUE(update_menu_back(session));
  const std::string after = team_bytes();
  // An equal size means that the game was updated in place and no second record of the date was
  // appended.
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(0, league_files::kRecordSize), before.substr(0, league_files::kRecordSize));
  const auto records = stored();
  const Row& smith = records[1].rows[1];
  EXPECT_EQ(smith.name, "SMITH");
  EXPECT_EQ(smith.position, "SS");
  // Stored plus typed, count by count: hits 1 + 2 = 3, at bats 3 + 1 = 4, and an empty field adds
  // 0. The average is worked out anew from the sums, 3 / 4 = 0.75, not added to the old 1/3.
  const std::array<float, 16> sums = {3, 4, 1, 1, 1, 2, 1, 1, 1, 1, 0.75f, 0, 0, 0, 0, 0};
  EXPECT_EQ(smith.stats, sums);
}

TEST_F(HitterEntryE2E, OldDataQuestionAskedForAStoredDate) {
  store({league_files::make_record(kDate, {player("JONES", "C", {0, 2})})});
  const std::string before = team_bytes();
  // Declining is the default here: "x" has the same effect as "n". The file stays as it was, so
  // both rounds can use the one store above.
  for (const char* answer : {"n", "x"}) {
    // start_entry stops before the question, where up_to_player would go on to the player prompt.
    PtySession session = start_entry("2");
    ASSERT_TRUE(old_data_question(session));
    EXPECT_EQ(session.text_at(25, 10, 25), " Old Data 5/7/93         ");
    EXPECT_EQ(session.text_at(25, 11, 25), "      Update Y/N ?       ");
    EXPECT_EQ(session.attr_at(25, 10), kRed);
    // The box is 25 cells wide, columns 25 to 49.
    EXPECT_EQ(session.attr_at(49, 11), kRed);
    session.send(std::string(answer) + "\r");
    ASSERT_TRUE(update_menu_back(session)) << answer;
    // The date was dropped: the next entry asks for one again.
    session.send("2\r");
    EXPECT_TRUE(shows(session, " Enter Date")) << answer;
    EXPECT_EQ(team_bytes(), before);
  }
}

TEST_F(HitterEntryE2E, OldDataQuestionOncePerDateAndNeverWithoutAStoredGame) {
  // No game of the date on file: no question, also not for the second entry.
  PtySession session = up_to_player("2");
  session.send("smith\rss\r");
  type_counts(session, kHitterCountColumn, kHitsRow, {"1", "1", "", "", "", "", "", "", "", ""});
  ASSERT_TRUE(cursor_at(session, kHitterSave));
  session.send("y\r");
  ASSERT_TRUE(update_menu_back(session));
  session.send("2\r");
  // The game is on file by now, yet the same session goes straight to the player prompt, with
  // neither the date nor the old-data question in between.
  ASSERT_TRUE(player_prompt(session));
  session.send("jones\r1b\r");
  // All counts empty is still a valid line: JONES gets a row in the same record.
  type_counts(session, kHitterCountColumn, kHitsRow, {"", "", "", "", "", "", "", "", "", ""});
  ASSERT_TRUE(cursor_at(session, kHitterSave));
  session.send("y\r");
  ASSERT_TRUE(update_menu_back(session));
  const auto records = stored();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].rows[1].name, "JONES");

  // Entering the date again (Enter Team) makes the question due once.
  session.send("1\r");
  ASSERT_TRUE(shows(session, " Enter Date"));
  session.send("5\r7\r93\r");
  ASSERT_TRUE(shows(session, " Enter Team Name"));
  session.send("tigers\r");
  ASSERT_TRUE(update_menu_back(session));
  session.send("3\r");
  // The question belongs to the date and not to the kind of entry, so choice 3, the pitcher's,
  // brings it up as well.
  ASSERT_TRUE(old_data_question(session));
  EXPECT_EQ(session.text_at(25, 10, 25), " Old Data 5/7/93         ");
  session.send("Y\r");
  ASSERT_TRUE(player_prompt(session));
}

TEST_F(HitterEntryE2E, DeclinedSaveLeavesTheFileByteIdentical) {
  store({league_files::make_record("4/30/93", {player("SMITH", "SS", {1, 1})}),
         league_files::make_record(kDate, {player("JONES", "C", {0, 2})})});
  const std::string before = team_bytes();
  // Both cases of the letter must decline. The second round relies on the first having left the
  // file unchanged.
  for (const char* answer : {"n", "N"}) {
    PtySession session = up_to_player("2", "y");
    session.send("newman\rrf\r");
    // The counts are complete and differ from 0, so a save despite the answer would change the
    // bytes.
    type_counts(session, kHitterCountColumn, kHitsRow, {"4", "4", "4", "", "", "", "", "", "", ""});
    ASSERT_TRUE(cursor_at(session, kHitterSave));
    session.send(std::string(answer) + "\r");
    ASSERT_TRUE(update_menu_back(session));
    EXPECT_EQ(team_bytes(), before) << answer;
  }
}

}  // namespace
}  // namespace entry_e2e

}  // namespace dugout

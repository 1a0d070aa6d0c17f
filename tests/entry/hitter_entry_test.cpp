/*
 * Drives update_hitter from scripted keys through its questions, form and save. Keys are consumed
 * in a fixed order: the old-data answer if that question comes up, the player name, then a "y" for
 * a player already in the game or a position for a new one, ten counts, and the save answer. A
 * script that stops short makes run() return false and leaves the screen as it was at the waiting
 * prompt, which is how the layout is checked. A complete script returns true, and the team file is
 * then read back. Globals and files persist between runs within a test, so a second run continues
 * from what the first one left, unless SetUp is called again.
 */
#include "entry/hitter_entry.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "entry_fixture.h"
#include "model/stat_columns.h"

namespace dugout {

namespace entry_test {
namespace {

constexpr int kForm = 25;  // screen column of the form's left edge
// Attribute of the form rows. The red one belongs to the invalid-data notice and the old-data
// question, and 0x71 in the tests below is the frame behind the form.
constexpr int kGreen = 0x2F;
constexpr int kRed = 0x4F;

// The ten counts of a line, each typed on its own line.
std::string typed_counts(std::initializer_list<const char*> counts) {
  std::string keys;
  // An empty string becomes a bare Enter, which the form reads as a count of zero.
  for (const char* count : counts) keys += std::string(count) + "\n";
  return keys;
}

// Adds nothing to the fixture; it gives these tests their own suite name.
class HitterEntry : public EntryTest {};

TEST_F(HitterEntry, NewHitterFormAndSavedRecord) {
  const std::string counts = typed_counts({"2", "4", "1", "1", "1", "0", "1", "0", "1", "0"});
  // Stop at the save question to see the whole form filled in.
  ASSERT_FALSE(run(update_hitter, "smith\nss\n" + counts));
  EXPECT_EQ(text(kForm, 6, 26), "|   5/7/93               |");
  EXPECT_EQ(text(kForm, 7, 26), "| SMITH      TIGERS      |");
  EXPECT_EQ(text(kForm, 8, 26), "| Pos    ss              |");
  EXPECT_EQ(text(kForm, 9, 26), "| Hits    2              |");
  EXPECT_EQ(text(kForm, 10, 26), "| Atbat   4              |");
  EXPECT_EQ(text(kForm, 11, 26), "| RBIs    1              |");
  EXPECT_EQ(text(kForm, 12, 26), "| HRs     1              |");
  EXPECT_EQ(text(kForm, 13, 26), "| SOs     1              |");
  EXPECT_EQ(text(kForm, 14, 26), "| BBs     0              |");
  EXPECT_EQ(text(kForm, 15, 26), "| 2Bs     1              |");
  EXPECT_EQ(text(kForm, 16, 26), "| 3Bs     0              |");
  EXPECT_EQ(text(kForm, 17, 26), "| RSs     1              |");
  EXPECT_EQ(text(kForm, 18, 26), "| SFs     0              |");
  EXPECT_EQ(text(kForm, 19, 26), "|      Save Y/N ?        |");
  for (int row = 6; row <= 19; ++row) EXPECT_TRUE(all_attr(kForm, row, 26, kGreen)) << row;
  // Box row 15 is never written: the frame shows through.
  EXPECT_TRUE(all_attr(kForm, 20, 26, 0x71));
  EXPECT_EQ(console_cursor_x(), kForm + 17);
  EXPECT_EQ(console_cursor_y(), 19);
  // Up to the save question nothing has been written, so the team file is still empty.
  EXPECT_EQ(team_bytes(), "");

  // The dialog starts again from the player name, since the first run ended before anything was
  // saved. No old-data question comes up because no game of the date is stored.
  ASSERT_TRUE(run(update_hitter, "smith\nss\n" + counts + "y\n"));
  const auto records = stored();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(team_bytes().size(), kRecordBytes);
  EXPECT_EQ(records[0].date, "5/7/93");
  const Row& row = records[0].rows[0];
  EXPECT_EQ(row.name, "SMITH");
  EXPECT_EQ(row.position, "ss");
  // The ten typed counts come first, then the average 2/4 = 0.5, then the five pitching columns,
  // untouched at zero.
  const std::array<float, 16> expected = {2, 4, 1, 1, 1, 0, 1, 0, 1, 0, 0.5f, 0, 0, 0, 0, 0};
  EXPECT_EQ(row.stats, expected);
  for (int r = 1; r < 50; ++r) EXPECT_EQ(records[0].rows[r].name, "*") << r;
  // The framed screen comes back.
  EXPECT_EQ(text(kForm, 9, 26), std::string(26, ' '));
}

TEST_F(HitterEntry, PositionRowOnlyForAPlayerNewToTheGame) {
  store({game(kDate, {player("SMITH", "SS", {1, 1})})});
  flags.flag_old_known = 0;  // the date was entered earlier: no old-data question
  // The "y" confirms the existing player. The position row is then blank and is not asked for, so
  // the next key read would already belong to Hits.
  ASSERT_FALSE(run(update_hitter, "smith\ny\n"));
  EXPECT_EQ(text(kForm, 8, 26), "|                        |");
  // The first field read is Hits, on the row below.
  EXPECT_EQ(console_cursor_x(), kForm + 7);
  EXPECT_EQ(console_cursor_y(), 9);
}

TEST_F(HitterEntry, InvalidCountNoticeAndRedraw) {
  for (const char* bad : {"a", "-1", "1.5", " 1", "12x4"}) {
    SCOPED_TRACE(bad);
    // Empties the team file and resets the globals, so that the record saved by the previous value
    // does not turn smith into an existing player.
    SetUp();
    // Hits is fine, At bats is bad: the notice covers the At bats and RBIs rows.
    ASSERT_FALSE(run(update_hitter, "smith\nlf\n3\n" + std::string(bad) + "\n"));
    EXPECT_EQ(text(kForm, 10, 26), " Invalid Data             ");
    EXPECT_EQ(text(kForm, 11, 26), "   (Hit Any Key)          ");
    EXPECT_TRUE(all_attr(kForm, 10, 26, kRed));
    EXPECT_TRUE(all_attr(kForm, 11, 26, kRed));

    // Any key redraws both rows and asks At bats again; Hits stays.
    ASSERT_FALSE(run(update_hitter, "smith\nlf\n3\n" + std::string(bad) + "\nx"));
    EXPECT_EQ(text(kForm, 9, 26), "| Hits    3              |");
    EXPECT_EQ(text(kForm, 10, 26), "| Atbat                  |");
    EXPECT_EQ(text(kForm, 11, 26), "| RBIs                   |");
    EXPECT_TRUE(all_attr(kForm, 10, 26, kGreen));
    EXPECT_TRUE(all_attr(kForm, 11, 26, kGreen));
    EXPECT_EQ(console_cursor_x(), kForm + 7);
    EXPECT_EQ(console_cursor_y(), 10);

    // After the bad value, "x" dismisses the notice and "5" answers At bats again. Eight bare
    // Enters fill the remaining counts, and 3 hits in 5 at bats give 0.6.
    ASSERT_TRUE(run(update_hitter, "smith\nlf\n3\n" + std::string(bad) + "\nx5\n" +
                                       typed_counts({"", "", "", "", "", "", "", ""}) + "y\n"));
    const auto records = stored();
    const Row& row = records.at(0).rows[0];
    EXPECT_EQ(row.stats[kHits], 3.0f);
    EXPECT_EQ(row.stats[kAtBats], 5.0f);
    EXPECT_EQ(row.stats[kAverage], 0.6f);
  }
}

TEST_F(HitterEntry, InvalidLastCountLeavesTheSaveLine) {
  // Nine good counts and a bad tenth. The two-row notice then starts on the SFs row and also
  // covers the save row, so both have to be redrawn after the key.
  const std::string nine = typed_counts({"1", "1", "1", "1", "1", "1", "1", "1", "1", "x"});
  ASSERT_FALSE(run(update_hitter, "jones\n2b\n" + nine));
  EXPECT_EQ(text(kForm, 18, 26), " Invalid Data             ");
  EXPECT_EQ(text(kForm, 19, 26), "   (Hit Any Key)          ");
  ASSERT_FALSE(run(update_hitter, "jones\n2b\n" + nine + "k"));
  EXPECT_EQ(text(kForm, 18, 26), "| SFs                    |");
  EXPECT_EQ(text(kForm, 19, 26), "|      Save Y/N ?        |");
  // The redraw must stop at the save row; the row below still shows the frame.
  EXPECT_TRUE(all_attr(kForm, 20, 26, 0x71));
}

TEST_F(HitterEntry, GoodEdgeInputs) {
  // empty = 0, 0007 = 7, five digits = the first four, four digits and a letter = the four.
  const std::string counts =
      typed_counts({"", "0007", "12345", "9999z", "0", "", "", "", "", ""});
  ASSERT_TRUE(run(update_hitter, "brown\ncf\n" + counts + "Y\n"));
  const auto records = stored();
    const Row& row = records.at(0).rows[0];
  // No hits in 7 at bats make the average 0.
  const std::array<float, 16> expected = {0, 7, 1234, 9999, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(row.stats, expected);
}

TEST_F(HitterEntry, AllEmptyCountsStoreALineOfZeros) {
  ASSERT_TRUE(run(update_hitter, "brown\ncf\n" + typed_counts({"", "", "", "", "", "", "", "", "", ""}) + "y\n"));
  const auto records = stored();
    const Row& row = records.at(0).rows[0];
  EXPECT_EQ(row.name, "BROWN");
  EXPECT_EQ(row.position, "cf");
  // With no at bats the average stays at the new row's zero. The player is stored all the same,
  // with his name and position.
  EXPECT_EQ(row.stats, (std::array<float, 16>{}));
}

TEST_F(HitterEntry, SecondLineForTheSamePlayerAndDateAddsUp) {
  // SMITH is also in a game of another date. That record must not be touched, even though the name
  // matches.
  const Record earlier = game("4/30/93", {player("SMITH", "SS", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1.0f})});
  store({earlier, game(kDate, {player("JONES", "P"), player("SMITH", "SS", {1, 3, 1, 0, 1, 0, 1, 0, 0, 0,
                                                                           static_cast<float>(1.0 / 3.0)})})});
  const std::string before = team_bytes();
  // Old-data question "y", existing-player question "y", then the line.
  ASSERT_TRUE(run(update_hitter, "y\nsmith\ny\n" +
                                     typed_counts({"2", "1", "0", "1", "0", "2", "0", "1", "1", "1"}) + "y\n"));
  const auto records = stored();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(team_bytes().size(), before.size());
  // The record of 4/30/93 comes first in the file and must be byte for byte what it was. The equal
  // file size above shows that the game was updated in place and not appended.
  EXPECT_EQ(team_bytes().substr(0, kRecordBytes), before.substr(0, kRecordBytes));
  const Row& row = records[1].rows[1];
  EXPECT_EQ(row.name, "SMITH");
  EXPECT_EQ(row.position, "SS");
  // Both lines are summed column by column: hits 1 + 2 = 3, at bats 3 + 1 = 4, so the average
  // becomes 3/4 = 0.75 in place of the stored 1/3.
  const std::array<float, 16> sums = {3, 4, 1, 1, 1, 2, 1, 1, 1, 1, 0.75f, 0, 0, 0, 0, 0};
  EXPECT_EQ(row.stats, sums);
  EXPECT_EQ(records[1].rows[0].name, "JONES");
}

TEST_F(HitterEntry, DeclinedSaveLeavesTheFileByteIdentical) {
  store({game("4/30/93", {player("SMITH", "SS", {1, 1})}), game(kDate, {player("JONES", "C", {2, 2})})});
  const std::string before = team_bytes();
  for (const char* answer : {"n", "N"}) {
    SCOPED_TRACE(answer);
    // With the flag off no old-data question comes up. Otherwise "jones" would be read as the
    // answer to it and the remaining keys would shift by one prompt.
    flags.flag_old_known = 0;
    name_copy(context.enter_date, kDate);
    ASSERT_TRUE(run(update_hitter, "jones\ny\n" + typed_counts({"4", "4", "", "", "", "", "", "", "", ""}) +
                                       answer + "\n"));
    EXPECT_EQ(team_bytes(), before);
    flags.flag_old_known = 0;
    // The same refusal for a player new to the game, whose row would have had to be created.
    ASSERT_TRUE(run(update_hitter, "newman\nrf\n" + typed_counts({"4", "4", "", "", "", "", "", "", "", ""}) +
                                       answer + "\n"));
    EXPECT_EQ(team_bytes(), before);
  }
}

TEST_F(HitterEntry, SaveRefusedOnlyByN) {
  // Just "n" and "N" refuse, as the test above shows; another key such as "x" or a space saves.
  for (const char* answer : {"y", "Y", "x", " "}) {
    SCOPED_TRACE(answer);
    // Starts from an empty team file, so that exactly one record with 1 hit in 2 at bats is
    // expected for each answer.
    SetUp();
    ASSERT_TRUE(run(update_hitter, "smith\nss\n" + typed_counts({"1", "2", "", "", "", "", "", "", "", ""}) +
                                       answer + "\n"));
    ASSERT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored().at(0).rows[0].stats[kAverage], 0.5f);
  }
}

struct OldDataCase {
  bool stored_game;   // a game of the date is on file
  int old_known;      // the date was just entered
  const char* answer; // "" when no question is expected
  bool goes_on;
};

TEST_F(HitterEntry, OldDataQuestionAskedOnlyForAJustEnteredStoredDate) {
  // This question is stricter than the save question: "x" counts as a refusal here, and "y" or "Y"
  // is needed to go on. The last two cases lack either the fresh date or the stored game, so
  // nothing is asked.
  const OldDataCase cases[] = {
      {true, 1, "y", true}, {true, 1, "Y", true}, {true, 1, "n", false},
      {true, 1, "x", false}, {true, 0, "", true}, {false, 1, "", true},
  };
  for (const OldDataCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored_game << c.old_known << c.answer);
    // A declined case clears the date in the context, so it has to be set again before the next
    // one.
    SetUp();
    if (c.stored_game) store({game(kDate, {player("JONES", "C")})});
    flags.flag_old_known = c.old_known;
    const bool asked = *c.answer != '\0';
    // Keys end at the player prompt when the entry goes on.
    const bool returned = run(update_hitter, asked ? std::string(c.answer) + "\n" : "");
    // The flag is used up whether or not the question was asked, which keeps later entries for the
    // same date from asking.
    EXPECT_EQ(flags.flag_old_known, 0);
    if (!c.goes_on) {
      // Declined: the date is dropped and the next entry asks for one.
      EXPECT_TRUE(returned);
      EXPECT_EQ(std::string(context.enter_date), "");
      continue;
    }
    // False means that the dialog got past the question and is waiting at the player prompt with
    // no keys left.
    EXPECT_FALSE(returned);
    EXPECT_EQ(std::string(context.enter_date), kDate);
    EXPECT_EQ(text(20, 10, 40), " Enter Player Name                      ");
  }
}

TEST_F(HitterEntry, OldDataQuestionText) {
  store({game(kDate, {player("JONES", "C")})});
  // With no keys at all the run stops on the question itself, leaving it on the screen.
  ASSERT_FALSE(run(update_hitter, ""));
  EXPECT_EQ(text(25, 10, 25), " Old Data 5/7/93         ");
  EXPECT_EQ(text(25, 11, 25), "      Update Y/N ?       ");
  EXPECT_TRUE(all_attr(25, 10, 25, kRed));
  EXPECT_TRUE(all_attr(25, 11, 25, kRed));
  EXPECT_EQ(console_cursor_x(), 44);
  EXPECT_EQ(console_cursor_y(), 11);
}

TEST_F(HitterEntry, OldDataQuestionAskedOncePerEnteredDate) {
  store({game(kDate, {player("JONES", "C")})});
  // "y" accepts the old data. SMITH is not in the stored game, so his position is asked for and no
  // existing-player question comes up.
  ASSERT_TRUE(run(update_hitter, "y\nsmith\nss\n" + typed_counts({"1", "1", "", "", "", "", "", "", "", ""}) + "y\n"));
  // The second entry for the date goes straight to the player prompt.
  ASSERT_FALSE(run(update_hitter, ""));
  EXPECT_EQ(text(20, 10, 40), " Enter Player Name                      ");
}

TEST_F(HitterEntry, NoStoredGameNeverAsksAlsoOnLaterEntries) {
  // The first entry creates the game of the date, so on the second one a stored game does exist.
  // If the question came up then, "jones" would be taken as its answer and JONES would not end up
  // in row 1.
  for (const char* who : {"smith\nss\n", "jones\n1b\n"}) {
    ASSERT_TRUE(run(update_hitter, who + typed_counts({"1", "1", "", "", "", "", "", "", "", ""}) + "y\n"));
  }
  ASSERT_EQ(stored().size(), 1u);
  EXPECT_EQ(stored()[0].rows[0].name, "SMITH");
  EXPECT_EQ(stored()[0].rows[1].name, "JONES");
}

}  // namespace
}  // namespace entry_test

}  // namespace dugout

#include "entry/player_delete.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry_fixture.h"

namespace dugout {

namespace entry_test {
namespace {

// The game of 5/7/93 is the one changed; the games around it carry the same
// players and must come out byte for byte as they went in.
class PlayerDelete : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    // The deletion asks for the date and the team itself, whatever is current.
    context.team_name[0] = '\0';
    context.enter_date[0] = '\0';
    store({game("4/30/93", {player("JONES", "C", {1, 3}), player("SMITH", "SS", {2, 3})}),
           game(kDate, {player("JONES", "C", {1, 4}), player("SMITH", "SS", {2, 4, 1}),
                        player("BROWN", "CF", {0, 3})}),
           game("5/9/93", {player("SMITH", "SS", {3, 5})})});
  }
  // Date 5/7/93, team TIGERS, the player and the answer to "Already Exists".
  static std::string choose(const std::string& player_typed) {
    return "5\n7\n93\ntigers\n" + player_typed + "\ny\n";
  }
};

TEST_F(PlayerDelete, RemovesTheRowAndMovesTheRowsBelowUp) {
  struct Case {
    const char* typed;
    std::vector<Row> left;
  };
  const std::vector<Case> cases = {
      {"jones", {player("SMITH", "SS", {2, 4, 1}), player("BROWN", "CF", {0, 3})}},
      {"smith", {player("JONES", "C", {1, 4}), player("BROWN", "CF", {0, 3})}},
      {"BROWN", {player("JONES", "C", {1, 4}), player("SMITH", "SS", {2, 4, 1})}},
  };
  const std::string before = team_bytes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    store(league_files::decode_records(before));
    // Both answers in either case go on.
    ASSERT_TRUE(run(delete_player, choose(c.typed) + "Y\ny\n"));
    const std::string after = team_bytes();
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(0, kRecordBytes), before.substr(0, kRecordBytes));
    EXPECT_EQ(after.substr(2 * kRecordBytes), before.substr(2 * kRecordBytes));
    EXPECT_TRUE(league_files::same_record(stored().at(1), game(kDate, c.left)));
    EXPECT_EQ(name_text(context.team_name), "TIGERS");
    EXPECT_EQ(name_text(context.enter_date), "5/7/93");
  }
}

TEST_F(PlayerDelete, EveryRowMovesUpAndRowFortyNineEmpties) {
  std::vector<Row> full;
  for (int r = 0; r < 50; ++r) full.push_back(player("P" + std::to_string(r), "X", {float(r)}));
  store({game(kDate, full)});
  ASSERT_TRUE(run(delete_player, choose("p0") + "y\ny\n"));
  const std::vector<Row> left(full.begin() + 1, full.end());
  EXPECT_TRUE(league_files::same_record(stored().at(0), game(kDate, left)));
  EXPECT_EQ(stored().at(0).rows[49].name, "*");
}

TEST_F(PlayerDelete, BothQuestionsOnScreen) {
  ASSERT_FALSE(run(delete_player, choose("smith")));
  EXPECT_EQ(text(15, 10, 49), " Delete SMITH      From Team TIGERS     Y/N ?    ");
  EXPECT_TRUE(all_attr(15, 10, 48, 0x2F));
  EXPECT_EQ(console_cursor_x(), 60);
  EXPECT_EQ(console_cursor_y(), 10);

  ASSERT_FALSE(run(delete_player, choose("smith") + "y\n"));
  EXPECT_EQ(text(25, 10, 31), " Are You Sure Y/N ?            ");
  EXPECT_TRUE(all_attr(25, 10, 22, 0x4F));
  // The first question is gone: the frame was drawn again under the second.
  EXPECT_EQ(attr(15, 10), 0x71);
  EXPECT_EQ(attr(50, 10), 0x71);
  EXPECT_EQ(console_cursor_x(), 45);
  EXPECT_EQ(console_cursor_y(), 10);
}

TEST_F(PlayerDelete, DecliningAtEitherQuestionChangesNothing) {
  const std::string before = team_bytes();
  // Only Y/y goes on; the run ends with exactly these keys, so no further
  // question came up after a refusal.
  for (const char* answers : {"n\n", "N\n", "x\n", " \n", "y\nn\n", "Y\nx\n", "y\nN\n"}) {
    SCOPED_TRACE(answers);
    ASSERT_TRUE(run(delete_player, choose("smith") + answers));
    EXPECT_EQ(team_bytes(), before);
    EXPECT_EQ(text(20, 10, 30), "                              ");
    EXPECT_TRUE(all_attr(2, 10, 78, 0x71));
  }
}

TEST_F(PlayerDelete, NameNotOnThePageIsStillSaved) {
  const std::string before = team_bytes();
  // Accepted as new: no "Already Exists" question, both confirmations shown.
  ASSERT_TRUE(run(delete_player, "5\n7\n93\ntigers\nnewman\ny\ny\n"));
  EXPECT_EQ(team_bytes(), before);

  // A date without a game gains one with 50 empty rows.
  ASSERT_TRUE(run(delete_player, "6\n1\n93\ntigers\nnewman\ny\ny\n"));
  const std::string after = team_bytes();
  ASSERT_EQ(after.size(), before.size() + kRecordBytes);
  EXPECT_EQ(after.substr(0, before.size()), before);
  EXPECT_TRUE(league_files::same_record(stored().at(3), game("6/1/93", {})));
}

TEST_F(PlayerDelete, DeclinedPlayerOrTeamEndsAtOnce) {
  const std::string before = team_bytes();
  ASSERT_TRUE(run(delete_player, "5\n7\n93\ntigers\nsmith\nn\n"));
  EXPECT_EQ(team_bytes(), before);
  EXPECT_EQ(name_text(context.player_name), "");

  ASSERT_TRUE(run(delete_player, "5\n7\n93\nlions\nn\n"));
  EXPECT_EQ(team_bytes(), before);
  EXPECT_EQ(name_text(context.team_name), "");
  EXPECT_EQ(league_files::parse_index(read_file(dir_.file("index.sta"))).at(1), "");
}

}  // namespace
}  // namespace entry_test

}  // namespace dugout

#include "entry/player_select.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry/position_change.h"
#include "entry_fixture.h"

namespace dugout {

namespace entry_test {
namespace {

constexpr int kRed = 0x4F;

class PlayerSelect : public EntryTest {
 protected:
  void store_players(int count) {
    std::vector<Row> players;
    for (int r = 0; r < count; ++r) players.push_back(player("P" + std::to_string(r), "LF"));
    store({game(kDate, players)});
  }
};

TEST_F(PlayerSelect, PromptAndUpperCasing) {
  ASSERT_FALSE(run(get_player, ""));
  EXPECT_EQ(text(20, 10, 40), " Enter Player Name                      ");
  EXPECT_TRUE(all_attr(20, 10, 40, 0x2F));
  EXPECT_EQ(console_cursor_x(), 40);
  EXPECT_EQ(console_cursor_y(), 10);
  // Only a to z change case; the name goes to the first empty row.
  ASSERT_TRUE(run(get_player, "o'neil-2\n"));
  EXPECT_EQ(std::string(context.player_name), "O'NEIL-2");
  ASSERT_TRUE(run(get_player, "\n\nsmith\n"));  // empty lines are read again
  EXPECT_EQ(std::string(context.player_name), "SMITH");
}

TEST_F(PlayerSelect, EmptyRowMarkIsNoNameAndIsAskedAgain) {
  // "*" marks an empty row: as a player name it would find the first empty
  // row as "already there", and a line saved under it would hide in that row
  // and be added to whoever takes the row next.
  for (const int players : {0, 3}) {
    SCOPED_TRACE(players);
    store_players(players);
    ASSERT_FALSE(run(get_player, "*\n"));
    EXPECT_EQ(text(20, 10, 40), " Enter Player Name                      ");
    ASSERT_TRUE(run(get_player, "*\nsmith\n"));
    EXPECT_EQ(std::string(context.player_name), "SMITH");
  }
}

TEST_F(PlayerSelect, NameAcceptsNineCharacters) {
  ASSERT_TRUE(run(get_player, "abcdefghij\n"));
  EXPECT_EQ(std::string(context.player_name), "ABCDEFGHI");
}

TEST_F(PlayerSelect, ExistingPlayerQuestion) {
  store_players(3);
  struct Case {
    const char* answer;
    const char* result;
  } cases[] = {{"n", ""}, {"N", ""}, {"y", "P1"}, {"Y", "P1"}, {"x", "P1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    ASSERT_FALSE(run(get_player, "p1\n"));
    EXPECT_EQ(text(20, 10, 34), " Player P1         Already Exists.");
    EXPECT_EQ(text(20, 11, 34), "         Update Y/N ?             ");
    EXPECT_TRUE(all_attr(20, 10, 34, kRed));
    EXPECT_TRUE(all_attr(20, 11, 34, kRed));
    EXPECT_EQ(console_cursor_x(), 42);
    EXPECT_EQ(console_cursor_y(), 11);
    ASSERT_TRUE(run(get_player, "p1\n" + std::string(c.answer) + "\n"));
    EXPECT_EQ(std::string(context.player_name), c.result);
  }
}

TEST_F(PlayerSelect, SameQuestionForThePositionChange) {
  store_players(2);
  ASSERT_FALSE(run(change_pos, "p0\n"));
  EXPECT_EQ(text(20, 10, 34), " Player P0         Already Exists.");
  EXPECT_EQ(text(20, 11, 34), "         Update Y/N ?             ");
}

TEST_F(PlayerSelect, FortyEightPlayerLimit) {
  store_players(48);
  ASSERT_FALSE(run(get_player, "newman\n"));
  EXPECT_EQ(text(20, 10, 40), " No More Room For New Player (Hit Key)  ");
  EXPECT_TRUE(all_attr(20, 10, 40, kRed));
  ASSERT_TRUE(run(get_player, "newman\nx"));
  EXPECT_EQ(std::string(context.player_name), "");
  // A name already on the full page is found as usual.
  ASSERT_TRUE(run(get_player, "p47\ny\n"));
  EXPECT_EQ(std::string(context.player_name), "P47");
}

TEST_F(PlayerSelect, FortySevenPlayersTakeANewOne) {
  store_players(47);
  ASSERT_TRUE(run(get_player, "newman\n"));
  EXPECT_EQ(std::string(context.player_name), "NEWMAN");
}

TEST_F(PlayerSelect, WritesNoFile) {
  store_players(3);
  const std::string before = team_bytes();
  ASSERT_TRUE(run(get_player, "p2\ny\n"));
  ASSERT_TRUE(run(get_player, "newman\n"));
  EXPECT_EQ(team_bytes(), before);
}

}  // namespace
}  // namespace entry_test

}  // namespace dugout

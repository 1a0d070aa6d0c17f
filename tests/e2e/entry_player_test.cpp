// Player selection and the position change in the real program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry_session.h"

namespace dugout {

namespace entry_e2e {
namespace {

// Checks how a typed name is matched against the players of the current game, and what the
// position change writes. A known name leads to the question whether to update, an unknown one to
// a new row, to the notice that the page is full or, for a position change, back to the menu. The
// tests compare the team file before and after, so a write to another date or after a refusal
// shows up.
class PlayerE2E : public EntrySession {
 protected:
  // 4/30/93, 5/7/93 and 5/9/93, SMITH (SS) in each.
  void store_three_games() {
    // The game of kDate is the middle record, with a neighbour on each side, and SMITH's row
    // differs between the first two games.
    store({league_files::make_record("4/30/93", {player("JONES", "C"), player("SMITH", "SS", {2, 3})}),
           league_files::make_record(kDate, {player("SMITH", "SS", {1, 4}), player("BROWN", "CF")}),
           league_files::make_record("5/9/93", {player("SMITH", "SS")})});
  }
};

TEST_F(PlayerE2E, ExistingPlayerQuestionOnlyNCancels) {
  store_three_games();
  struct Case {
    const char* choice;  // Update Menu entry
    const char* answer;
    bool goes_on;
  };
  // Going on is the default here, unlike at the old-data question: "x" counts as yes, and just "n"
  // or "N" cancels.
  for (const Case& c : {Case{"2", "n", false}, Case{"2", "x", true}, Case{"4", "N", false}, Case{"4", "Y", true}}) {
    SCOPED_TRACE(std::string(c.choice) + c.answer);
    // Choice 2 meets the old-data question first and needs a "y"; choice 4 goes to the player
    // prompt without it, hence the null.
    PtySession session = up_to_player(c.choice, c.choice == std::string("2") ? "y" : nullptr);
    session.send("smith\r");
    ASSERT_TRUE(cursor_at(session, {42, 11}));
    EXPECT_EQ(session.text_at(20, 10, 34), " Player SMITH      Already Exists.");
    EXPECT_EQ(session.text_at(20, 11, 34), "         Update Y/N ?             ");
    EXPECT_EQ(session.attr_at(20, 10), kRed);
    // The box is 34 cells wide, columns 20 to 53.
    EXPECT_EQ(session.attr_at(53, 11), kRed);
    session.send(std::string(c.answer) + "\r");
    if (c.goes_on) {
      // The form (hitter) or the position box (change) follows.
      EXPECT_TRUE(cursor_at(session, c.choice == std::string("2") ? std::pair{kHitterCountColumn, kHitsRow}
                                                                   : std::pair{50, 10}));
    } else {
      EXPECT_TRUE(update_menu_back(session));
    }
  }
}

TEST_F(PlayerE2E, FortyEightPlayerNotice) {
  std::vector<Row> players;
  // P0 to P47 take up all 48 rows of the game's page.
  for (int r = 0; r < 48; ++r) players.push_back(player("P" + std::to_string(r), "LF"));
  store({league_files::make_record(kDate, players)});
  const std::string before = team_bytes();
  PtySession session = up_to_player("2", "y");
  session.send("newman\r");
  ASSERT_TRUE(shows(session, " No More Room For New Player (Hit Key)  "));
  EXPECT_EQ(session.text_at(20, 10, 40), " No More Room For New Player (Hit Key)  ");
  EXPECT_EQ(session.attr_at(20, 10), kRed);
  EXPECT_EQ(session.attr_at(59, 10), kRed);
  // Any key closes the notice. The entry ends there, and the new name must not have displaced a
  // stored player.
  session.send("k");
  ASSERT_TRUE(update_menu_back(session));
  EXPECT_EQ(team_bytes(), before);
  // A player already on the full page is found as usual.
  session.send("2\r");
  // Same session and date, so the old-data question answered above does not come again.
  ASSERT_TRUE(player_prompt(session));
  // P47 is in the last row, so finding him shows that the search reaches the end of a full page.
  session.send("p47\r");
  EXPECT_TRUE(shows(session, " Player P47        Already Exists."));
}

TEST_F(PlayerE2E, PositionChangeTouchesOnlyTheCurrentDate) {
  store_three_games();
  const std::string before = team_bytes();
  PtySession session = up_to_player("4");
  session.send("smith\ry\r");
  ASSERT_TRUE(cursor_at(session, {50, 10}));
  // The box covers columns 15 to 64 and holds two fields: the position at column 50 and the save
  // answer at column 63.
  EXPECT_EQ(session.text_at(15, 10, 50), " Enter New Position For SMITH         Save Y/N ?  ");
  EXPECT_EQ(session.attr_at(15, 10), kGreen);
  EXPECT_EQ(session.attr_at(64, 10), kGreen);
  session.send("lf\r");
  ASSERT_TRUE(cursor_at(session, {63, 10}));
  session.send("y\r");
  ASSERT_TRUE(update_menu_back(session));
  const std::string after = team_bytes();
  // Records have a fixed size, so the game of kDate lies between record and 2 * record; the bytes
  // on both sides must be identical.
  const std::size_t record = league_files::kRecordSize;
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(0, record), before.substr(0, record));
  EXPECT_EQ(after.substr(2 * record), before.substr(2 * record));
  const auto records = stored();
  // Just SMITH's position differs from the stored game, in lower case as typed; his counts 1 and 4
  // and BROWN's row stay.
  EXPECT_TRUE(league_files::same_record(
      records[1], league_files::make_record(kDate, {player("SMITH", "lf", {1, 4}), player("BROWN", "CF")})));
}

TEST_F(PlayerE2E, PositionChangeDeclinedOrNewNameChangesNothing) {
  store_three_games();
  const std::string before = team_bytes();
  {
    PtySession session = up_to_player("4");
    // Name, answer and new position go out in one piece; the wait for column 63 makes sure that
    // all three were taken before the refusal is sent.
    session.send("smith\ry\r1b\r");
    ASSERT_TRUE(cursor_at(session, {63, 10}));
    session.send("n\r");
    ASSERT_TRUE(update_menu_back(session));
    EXPECT_EQ(team_bytes(), before);
  }
  {
    // A name not in the game has no row: no box, straight back to the menu.
    PtySession session = up_to_player("4");
    session.send("newman\r");
    ASSERT_TRUE(update_menu_back(session));
    EXPECT_EQ(team_bytes(), before);
  }
}

}  // namespace
}  // namespace entry_e2e

}  // namespace dugout

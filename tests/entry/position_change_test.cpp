/*
 * Drives the position change with scripted keys over a team file of three games, all with SMITH in
 * them and the middle one at the current date. The keys come in a fixed order: the name, the
 * answer to "Already Exists", the new position and the answer to Save. Scripts that stop early
 * leave a dialog on screen to be checked. The full ones are judged by comparing the team file's
 * bytes or its decoded rows.
 */
#include "entry/position_change.h"

#include <gtest/gtest.h>

#include <string>

#include "entry_fixture.h"

namespace dugout {

namespace entry_test {
namespace {

class PositionChange : public EntryTest {
 protected:
  void SetUp() override {
    EntryTest::SetUp();
    store({game("4/30/93", {player("JONES", "C"), player("SMITH", "SS", {2, 3})}),
           game(kDate, {player("SMITH", "SS", {1, 4}), player("BROWN", "CF")}),
           game("5/9/93", {player("SMITH", "SS")})});
  }
};

TEST_F(PositionChange, BoxAndFields) {
  ASSERT_FALSE(run(change_pos, "smith\ny\n"));
  EXPECT_EQ(text(15, 10, 50), " Enter New Position For SMITH         Save Y/N ?  ");
  EXPECT_TRUE(all_attr(15, 10, 50, 0x2F));
  EXPECT_EQ(console_cursor_x(), 50);
  EXPECT_EQ(console_cursor_y(), 10);
  // The box starts at column 15 and the position field is 35 characters in, so typing begins at
  // column 50. The cursor then goes to 63, just behind the question mark.
  ASSERT_FALSE(run(change_pos, "smith\ny\nlf\n"));
  EXPECT_EQ(text(15, 10, 50), " Enter New Position For SMITH      lf Save Y/N ?  ");
  EXPECT_EQ(console_cursor_x(), 63);
}

TEST_F(PositionChange, TouchesOnlyTheCurrentDate) {
  const std::string before = team_bytes();
  ASSERT_TRUE(run(change_pos, "smith\ny\nlf\ny\n"));
  const std::string after = team_bytes();
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(0, kRecordBytes), before.substr(0, kRecordBytes));
  EXPECT_EQ(after.substr(2 * kRecordBytes), before.substr(2 * kRecordBytes));
  const auto records = stored();
  EXPECT_EQ(records[1].rows[0].position, "lf");
  // The other fourteen counts are zero-filled, so all sixteen are compared.
  const std::array<float, 16> counts = {1, 4};
  EXPECT_EQ(records[1].rows[0].stats, counts);
  EXPECT_EQ(records[1].rows[1].position, "CF");
  EXPECT_EQ(records[0].rows[1].position, "SS");
  EXPECT_EQ(records[2].rows[0].position, "SS");
}

TEST_F(PositionChange, OnlyNRefusesAndOneCharacterIsAPosition) {
  const std::string before = team_bytes();
  for (const char* answer : {"n", "N"}) {
    ASSERT_TRUE(run(change_pos, "smith\ny\n1b\n" + std::string(answer) + "\n"));
    EXPECT_EQ(team_bytes(), before) << answer;
  }
  // The x accepts the existing player, the empty line is read again, 3 is the position and q saves
  // it.
  ASSERT_TRUE(run(change_pos, "brown\nx\n\n3\nq\n"));
  EXPECT_EQ(stored().at(1).rows[1].position, "3");
}

TEST_F(PositionChange, NewNameChangesNothing) {
  const std::string before = team_bytes();
  // The name is accepted as new; no box follows and no key is waited for.
  ASSERT_TRUE(run(change_pos, "newman\n"));
  EXPECT_EQ(team_bytes(), before);
  EXPECT_EQ(text(15, 10, 50), "                                                  ");
}

TEST_F(PositionChange, DeclinedPlayerChangesNothing) {
  const std::string before = team_bytes();
  ASSERT_TRUE(run(change_pos, "smith\nn\n"));
  EXPECT_EQ(team_bytes(), before);
}

}  // namespace
}  // namespace entry_test

}  // namespace dugout

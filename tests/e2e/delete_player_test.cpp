// Player deletion in the real program, driven through its menus in a terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/league_files.h"
#include "support/pty_session.h"
#include "support/scratch_dir.h"

namespace dugout {

namespace {

using league_files::player;
using league_files::Row;

// The game of 5/7/93 lies between two others that share its players, and CUBS has a game of the
// same date with JONES. A deletion that hits the wrong game or the wrong team therefore changes
// bytes the tests compare.
class DeletePlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    league_files::write_index(dir_.file("index.sta"), {"CUBS", "TIGERS"});
    league_files::write_team_file(dir_.file("team00.sta"), {league_files::make_record("5/7/93", {kJones})});
    league_files::write_team_file(dir_.file("team01.sta"),
                                  {league_files::make_record("4/30/93", {kSmith, kJones}),
                                   league_files::make_record("5/7/93", {kJones, kSmith, kBrown}),
                                   league_files::make_record("5/9/93", {kSmith})});
  }

  // Waits for the next prompt before returning, so that no keys are sent ahead of the screen they
  // are meant for. The caller adds the \r that ends an entry.
  static void answer(PtySession& session, const std::string& keys, const std::string& next) {
    session.send(keys);
    EXPECT_TRUE(session.wait_for_text(next)) << session.screen_text();
  }
  // Looks for the title in row 8 alone, so the same words elsewhere on the screen do not count as
  // the menu.
  static void to_menu(PtySession& session, const std::string& keys, const std::string& title) {
    session.send(keys);
    EXPECT_TRUE(session.wait_for([&] { return session.row_text(8).find(title) != std::string::npos; }))
        << session.screen_text();
  }
  // Main Menu -> Delete Menu -> Delete Player, the date 5/7/93, TIGERS and
  // the player, up to the first question.
  PtySession up_to_first_question(const std::string& typed) {
    PtySession session = start_dugout(dir_.path());
    to_menu(session, "4\r", "Delete Menu");
    answer(session, "2\r", " Enter Date");
    answer(session, "5\r7\r93\r", " Enter Team Name");
    answer(session, "tigers\r", " Enter Player Name");
    answer(session, typed + "\r", " Already Exists.");
    answer(session, "y\r", " Delete ");
    return session;
  }
  // Reads the file the program wrote, so call it once the menu is back after the last answer.
  std::vector<league_files::Record> stored() const {
    return league_files::read_team_file(dir_.file("team01.sta"));
  }

  // These members are built before SetUp runs, which is why it can use them to write the files.
  const Row kJones = player("JONES", "C", {1, 4});
  const Row kSmith = player("SMITH", "SS", {2, 4, 1});
  const Row kBrown = player("BROWN", "CF", {0, 3});
  ScratchDir dir_;
};

TEST_F(DeletePlayer, FirstMiddleAndLastRow) {
  struct Case {
    const char* typed;
    std::vector<Row> left;
  };
  const std::string before = read_file(dir_.file("team01.sta"));
  const std::string other_team = read_file(dir_.file("team00.sta"));
  for (const Case& c : {Case{"jones", {kSmith, kBrown}}, Case{"smith", {kJones, kBrown}},
                        Case{"brown", {kJones, kSmith}}}) {
    SCOPED_TRACE(c.typed);
    // Each pass deletes a row, so the team file has to be put back before the next one.
    write_file(dir_.file("team01.sta"), before);
    PtySession session = up_to_first_question(c.typed);
    answer(session, "y\r", " Are You Sure Y/N ?");
    to_menu(session, "y\r", "Delete Menu");
    const auto records = stored();
    // Deleting a player must not drop the game, and the next check needs records[1] to exist.
    ASSERT_EQ(records.size(), 3u);
    // The rows left close up in their old order: without SMITH, BROWN moves from the third row to
    // the second.
    EXPECT_TRUE(league_files::same_record(records[1], league_files::make_record("5/7/93", c.left)));
    // The other games of the same player, and the other team, stay as they were.
    const std::string after = read_file(dir_.file("team01.sta"));
    const std::size_t record = league_files::kRecordSize;
    // The file is three records of equal size and only the middle one may change. The second
    // comparison runs to the end of the file, so it would also show added or lost bytes.
    EXPECT_EQ(after.substr(0, record), before.substr(0, record));
    EXPECT_EQ(after.substr(2 * record), before.substr(2 * record));
    EXPECT_EQ(read_file(dir_.file("team00.sta")), other_team);
  }
}

TEST_F(DeletePlayer, QuestionsOnScreen) {
  PtySession session = up_to_first_question("smith");
  // The cursor reaches the answer field once the whole question is drawn.
  EXPECT_TRUE(session.wait_for([&] { return session.cursor() == std::pair{60, 10}; })) << session.screen_text();
  // The box is 48 columns wide, from 15 to 62. The question mark falls on 59, just before the
  // answer field at 60.
  EXPECT_EQ(session.text_at(15, 10, 48), " Delete SMITH      From Team TIGERS     Y/N ?   ");
  EXPECT_EQ(session.attr_at(15, 10), 0x2F);
  EXPECT_EQ(session.attr_at(62, 10), 0x2F);
  session.send("y\r");
  EXPECT_TRUE(session.wait_for([&] { return session.cursor() == std::pair{45, 10}; })) << session.screen_text();
  EXPECT_EQ(session.text_at(15, 10, 48), "           Are You Sure Y/N ?                   ");
  // The second box is narrower, from column 25 to 46, so the columns on either side of it must
  // show the frame's colour again.
  EXPECT_EQ(session.attr_at(25, 10), 0x4F);
  EXPECT_EQ(session.attr_at(46, 10), 0x4F);
  // The first question is gone: the frame is drawn again under the second.
  EXPECT_EQ(session.attr_at(24, 10), 0x71);
  EXPECT_EQ(session.attr_at(47, 10), 0x71);
}

TEST_F(DeletePlayer, DecliningAtEitherQuestionSavesNothing) {
  const std::string before = read_file(dir_.file("team01.sta"));
  // A list of one answer declines the first question, a list of two agrees to it and declines the
  // second. Anything but y or Y declines, as x and q show. The file is not restored between
  // passes, since each must leave it as it was.
  for (const std::vector<std::string>& answers :
       std::vector<std::vector<std::string>>{{"n"}, {"N"}, {"x"}, {"y", "n"}, {"Y", "q"}}) {
    PtySession session = up_to_first_question("smith");
    // Sends all answers but the last, which is kept for to_menu because it leads back to the menu
    // and not to another question.
    for (std::size_t i = 0; i + 1 < answers.size(); ++i) answer(session, answers[i] + "\r", " Are You Sure");
    to_menu(session, answers.back() + "\r", "Delete Menu");
    EXPECT_EQ(read_file(dir_.file("team01.sta")), before) << answers.back();
  }
}

}  // namespace

}  // namespace dugout

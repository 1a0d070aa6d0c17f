// The game date and team dialogs in the real program, seen through a
// terminal emulator: Update Menu 1, "Enter Team".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/league_files.h"
#include "support/pty_session.h"
#include "support/scratch_dir.h"
#include "support/screen_checks.h"

namespace dugout {

namespace {

namespace lf = league_files;

// Each test fills its own scratch folder with league(), then calls enter_team(), which starts the
// program in that folder, so the files must be written first. Steps wait on the screen before the
// next keys go out, and the files are read back only once the Update Menu has returned.
class StoreDialogs : public ::testing::Test {
 protected:
  // A team's position in the index is also its file's number: for {"SOX", "CUBS"}, SOX gets number
  // 0 and CUBS number 1. The team files are written with no records.
  void league(const std::vector<std::string>& teams) {
    lf::write_index(dir_.file("index.sta"), teams);
    for (std::size_t k = 0; k < teams.size(); ++k)
      lf::write_team_file(dir_.file(lf::team_file_name(static_cast<int>(k))), {});
  }

  // The second text covers columns 20 to 60 of row 10, where the dialogs are drawn. The menu's
  // frame spans only 24 to 54, so the blanks on both sides show that the wider box was erased too.
  static ::testing::AssertionResult update_menu_back(PtySession& session) {
    if (session.wait_for([&] {
          // The menu drawn again over the framed screen, no dialog box left.
          return session.text_at(24, 8, 31) == "|        Update Menu          |" &&
                 session.text_at(20, 10, 41) == "    | 1) Enter Team.              |      ";
        }))
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "no Update Menu on\n" << session.screen_text();
  }

  // A box row of the screen as it must end up: its text from `col` and
  // the attribute of its first and last cell. The program's output may
  // come in pieces, so the whole row is waited for.
  static ::testing::AssertionResult box_row(PtySession& session, int col, int row, const std::string& text, int attr) {
    // A 28-character text at column 20 ends at column 47. For a single character, `last` equals
    // `col` and both attribute checks read the same cell.
    const int last = col + static_cast<int>(text.size()) - 1;
    if (session.wait_for([&] {
          return session.text_at(col, row, static_cast<int>(text.size())) == text && session.attr_at(col, row) == attr &&
                 session.attr_at(last, row) == attr;
        }))
      return ::testing::AssertionSuccess();
    // The attribute prints in decimal: 0x2F appears as 47 and 0x4F as 79.
    return ::testing::AssertionFailure() << "no \"" << text << "\" in " << attr << " at " << col << "," << row << " on\n"
                                         << session.screen_text();
  }

  // Main Menu 1, Update Menu 1: the date prompt is on screen.
  PtySession enter_team() {
    // The checks here are EXPECT because gtest's ASSERT macros return void and cannot be used in a
    // function that returns the session.
    PtySession session = start_dugout(dir_.path());
    session.send("1\r");
    EXPECT_TRUE(update_menu_back(session));
    session.send("1\r");
    EXPECT_TRUE(shows(session, " Enter Date      /  /"));
    return session;
  }

  ScratchDir dir_;
};

TEST_F(StoreDialogs, DatePromptRefusesAWrongDateThenANewTeamIsMade) {
  league({"SOX"});
  PtySession session = enter_team();
  EXPECT_TRUE(box_row(session, 20, 10, " Enter Date      /  /                  ", 0x2F));
  // The box starts at column 20 and its first slash is at 37, so column 35 is the first of the
  // month's two cells.
  EXPECT_TRUE(session.wait_for([&] { return session.cursor() == std::pair{35, 10}; }));

  session.send("2\r32\r93\r");
  ASSERT_TRUE(box_row(session, 20, 10, " Invalid Date (Hit Any Key) ", 0x4F));

  session.send("k");
  ASSERT_TRUE(box_row(session, 20, 10, " Enter Date      /  /                  ", 0x2F));
  // 2/31/00 is accepted, so the day is not checked against the length of the month.
  session.send("2\r31\r00\r");
  ASSERT_TRUE(box_row(session, 20, 10, " Enter Team Name                         ", 0x2F));

  session.send("bears\r");
  ASSERT_TRUE(box_row(session, 20, 10, " Save New Team BEARS Y/N ?               ", 0x2F));
  EXPECT_TRUE(session.wait_for([&] { return session.cursor() == std::pair{52, 10}; }));

  session.send("y\r");
  ASSERT_TRUE(update_menu_back(session));
  // The name typed as "bears" is stored in capitals in the next free slot, 1, which gives the file
  // team01.sta.
  EXPECT_EQ(read_file(dir_.file("index.sta")), lf::index_bytes({"SOX", "BEARS"}));
  EXPECT_TRUE(file_exists(dir_.file("team01.sta")));
  EXPECT_EQ(read_file(dir_.file("team01.sta")), "");
}

TEST_F(StoreDialogs, TeamTypedInLowerCaseIsFoundWithoutAQuestion) {
  league({"SOX", "CUBS"});
  const std::string index_before = read_file(dir_.file("index.sta"));
  PtySession session = enter_team();
  session.send("5\r7\r93\r");
  ASSERT_TRUE(shows(session, " Enter Team Name"));
  session.send("cubs\r");
  // No answer to a question is sent, so a "Save New Team" dialog would hold the menu back and fail
  // this wait.
  ASSERT_TRUE(update_menu_back(session));
  EXPECT_EQ(session.row_text(10).find("Save New Team"), std::string::npos);
  EXPECT_EQ(read_file(dir_.file("index.sta")), index_before);
  EXPECT_FALSE(file_exists(dir_.file("team02.sta")));
}

TEST_F(StoreDialogs, DecliningTheNewTeamChangesNothing) {
  league({"SOX"});
  const std::string index_before = read_file(dir_.file("index.sta"));
  PtySession session = enter_team();
  // The keys for the date and the name go out together, and each dialog takes its part in order.
  session.send("5\r7\r93\rbears\r");
  ASSERT_TRUE(shows(session, " Save New Team BEARS Y/N ?"));
  session.send("n\r");
  ASSERT_TRUE(update_menu_back(session));
  EXPECT_EQ(read_file(dir_.file("index.sta")), index_before);
  EXPECT_FALSE(file_exists(dir_.file("team01.sta")));
}

TEST_F(StoreDialogs, TwentyTeamsLeaveNoRoomForAnother) {
  std::vector<std::string> teams;
  // T0 to T19 take slots 0 to 19, so one more team would need team20.sta.
  for (int k = 0; k < 20; ++k) teams.push_back("T" + std::to_string(k));
  league(teams);
  const std::string index_before = read_file(dir_.file("index.sta"));
  PtySession session = enter_team();
  session.send("5\r7\r93\rmore\r");
  ASSERT_TRUE(box_row(session, 20, 10, " No Room For New Team (Hit Any Key)      ", 0x4F));
  EXPECT_TRUE(box_row(session, 20, 11, " ", 0x4F)) << "the text's last blank lands on the box's second row";
  session.send("k");
  ASSERT_TRUE(update_menu_back(session));
  EXPECT_EQ(read_file(dir_.file("index.sta")), index_before);
  EXPECT_FALSE(file_exists(dir_.file("team20.sta")));
}

}  // namespace

}  // namespace dugout

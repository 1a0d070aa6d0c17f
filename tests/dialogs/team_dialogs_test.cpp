// get_date and get_team in-process on scripted keys: screen texts,
// positions and colours, and the index and team files afterwards.
#include "dialogs/team_dialogs.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store/store_fixture.h"

namespace dugout {

namespace store_test {
namespace {

using DateTest = StoreTest;

// With no keys the dialog draws its box and throws InputEnded at the first read, which leaves the
// screen as it stood at the prompt. screen_text takes row, column and length, while attr_at takes
// column, then row. Box columns count from 1 at screen column 20, so box column 16 is 20 + 16 - 1
// = 35.
TEST_F(DateTest, PromptBoxTextPositionAndColour) {
  keys("");
  EXPECT_THROW(get_date(), InputEnded);
  EXPECT_EQ(screen_text(10, 20, 41), " Enter Date      /  /                    ");
  EXPECT_EQ(screen_text(10, 37, 1), "/");
  EXPECT_EQ(screen_text(10, 40, 1), "/");
  EXPECT_EQ(attr_at(20, 10), 0x2F);
  EXPECT_EQ(attr_at(58, 10), 0x2F);
  EXPECT_EQ(attr_at(59, 10), 0x71) << "the text is 39 characters";
  EXPECT_EQ(console_cursor_x(), 35) << "month field at column 16 of the box";
  EXPECT_EQ(console_cursor_y(), 10);

  // Input now ends at the year. The 5 and the 7 stand at the left of two-column fields, which
  // keeps the slashes at 37 and 40.
  keys("5\n7\n");
  EXPECT_THROW(get_date(), InputEnded);
  EXPECT_EQ(screen_text(10, 20, 26), " Enter Date    5 /7 /     ");
  EXPECT_EQ(console_cursor_x(), 41) << "year field at column 22 of the box";
}

TEST_F(DateTest, AcceptedDatesAreStoredAsTyped) {
  struct Case {
    const char* keys;
    const char* date;
  };
  // What is kept is the text, not a number: leading zeros, a plus sign and trailing letters
  // survive, but a leading blank does not. The day is not held against the month, so 2/31 passes.
  // An empty entry is passed over and the same part is read again, as in the case that gives
  // 1/1/99.
  const Case cases[] = {
      {"5\n7\n93\n", "5/7/93"},      {"05\n07\n93\n", "05/07/93"}, {"2\n31\n0\n", "2/31/0"},
      {"12\n1\n00\n", "12/1/00"},    {"1x\n1\n-1\n", "1x/1/-1"},    {"\n\n1\n\n1\n\n99\n", "1/1/99"},
      {" 9\n+3\n7y\n", " 9/+3/7y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    // Without the reset, the date and the flag left by the previous case could satisfy the checks
    // below.
    reset_globals();
    keys(c.keys);
    get_date();
    EXPECT_EQ(name_text(context.enter_date), c.date);
    EXPECT_EQ(flags.flag_old_known, 1);
  }
}

TEST_F(DateTest, InvalidDatesBringTheNoticeAndAreAskedAgain) {
  // Month and day are wrong just outside 1 to 12 and 1 to 31, or without a leading number. A year
  // of zero passes above as 0 or 00, but is refused here as -0 or 0x.
  const char* wrong[] = {"0\n7\n93\n",  "13\n7\n93\n", "5\n0\n93\n",   "5\n32\n93\n", "5\n7\nx\n",
                         "x\n7\n93\n",  "-1\n7\n93\n", "5\n7\n-0\n",   "5\n7\n0x\n", "13\n32\nx\n"};
  for (const char* bad : wrong) {
    SCOPED_TRACE(bad);
    reset_globals();
    // The keys cover the three parts but not the key the notice waits for, so the throw comes with
    // the notice still on screen. Its 28 characters fill columns 20 to 47.
    keys(bad);
    EXPECT_THROW(get_date(), InputEnded) << "all three parts are read before the notice";
    EXPECT_EQ(screen_text(10, 20, 28), " Invalid Date (Hit Any Key) ");
    EXPECT_EQ(attr_at(20, 10), 0x4F);
    EXPECT_EQ(attr_at(47, 10), 0x4F);
    EXPECT_EQ(name_text(context.enter_date), "");

    reset_globals();
    // The k only dismisses the notice; the date is then asked from the month again.
    keys(std::string(bad) + "k" + "6\n8\n94\n");
    get_date();
    EXPECT_EQ(name_text(context.enter_date), "6/8/94") << "nothing of the wrong date stays";
  }
}

class TeamTest : public StoreTest {
 protected:
  // Reads the saved file rather than context.team_index, so a slot filled in memory but never
  // written is noticed.
  std::vector<std::string> index_on_disk() const { return lf::parse_index(read_file("index.sta")); }
};

TEST_F(TeamTest, PromptBoxAndExistingTeamFoundInLowerCase) {
  league({"SOX", "CUBS"});
  const std::string old_index = read_file("index.sta");
  keys("");
  EXPECT_THROW(get_team(DateQuestion::kSkip), InputEnded);
  EXPECT_EQ(screen_text(10, 20, 41), " Enter Team Name                         ");
  EXPECT_EQ(attr_at(20, 10), 0x2F);
  EXPECT_EQ(attr_at(60, 10), 0x2F);
  EXPECT_EQ(console_cursor_x(), 37) << "name field at column 18 of the box";

  // The empty entry is passed over, and the lower-case name matches the stored CUBS. A team that
  // is found must neither rewrite the index nor take the free slot 2.
  keys("\ncubs\n");
  get_team(DateQuestion::kSkip);
  EXPECT_EQ(name_text(context.team_name), "CUBS");
  EXPECT_EQ(read_file("index.sta"), old_index);
  EXPECT_FALSE(file_exists("team02.sta"));
  EXPECT_EQ(screen_text(10, 20, 41), std::string(41, ' ')) << "ends with the framed screen";
  EXPECT_EQ(attr_at(20, 10), 0x71);
}

TEST_F(TeamTest, NewTeamQuestionShowsTheNameInUpperCase) {
  league({"SOX"});
  // Input ends after the name, so the dialog stops at the question with the cursor in the answer
  // field, at 20 + 33 - 1 = 52.
  keys("bears\n");
  EXPECT_THROW(get_team(DateQuestion::kSkip), InputEnded);
  EXPECT_EQ(screen_text(10, 20, 41), " Save New Team BEARS Y/N ?               ");
  EXPECT_EQ(attr_at(30, 10), 0x2F);
  EXPECT_EQ(console_cursor_x(), 52) << "answer at column 33 of the box";
}

TEST_F(TeamTest, OnlyNDeclinesTheNewTeam) {
  struct Case {
    const char* answer;
    bool created;
  };
  // A blank or an unrelated letter counts as yes; the player deletion questions work the other way
  // round, where x declines.
  const Case cases[] = {{"Y", true}, {"y", true}, {" ", true}, {"x", true}, {"N", false}, {"n", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    reset_globals();
    // A data file made by an earlier yes must be gone, or the check that N and n create none would
    // fail.
    std::remove("team01.sta");
    league({"SOX"});
    keys(std::string("bears\n") + c.answer + "\n");
    get_team(DateQuestion::kSkip);
    if (c.created) {
      EXPECT_EQ(name_text(context.team_name), "BEARS");
      EXPECT_EQ(name_text(context.team_index[1]), "BEARS");
      EXPECT_EQ(read_file("index.sta"), lf::index_bytes({"SOX", "BEARS"}));
      ASSERT_TRUE(file_exists("team01.sta"));
      EXPECT_EQ(read_file("team01.sta"), "");
    } else {
      // Declining leaves no trace in any of the four places: the chosen name, the index in memory,
      // the index on disk and the data file.
      EXPECT_EQ(name_text(context.team_name), "");
      EXPECT_EQ(name_text(context.team_index[1]), "");
      EXPECT_EQ(read_file("index.sta"), lf::index_bytes({"SOX"}));
      EXPECT_FALSE(file_exists("team01.sta"));
    }
  }
}

TEST_F(TeamTest, FirstTeamOfAnEmptyIndexTakesSlotZero) {
  // An index file of zero bytes counts as a league without teams, not as an error.
  write_file("index.sta", "");
  keys("sox\ny\n");
  get_team(DateQuestion::kSkip);
  EXPECT_EQ(read_file("index.sta"), lf::index_bytes({"SOX"}));
  EXPECT_EQ(read_file("team00.sta"), "");
}

TEST_F(TeamTest, ExistingFileOfTheFreeSlotIsTakenOverUnchanged) {
  league({"SOX"});
  const std::string old_games = lf::encode_records({lf::make_record("5/7/93", {lf::player("BOB", "SS")})});
  // Slot 1 is free in the index although its file already holds a game. Opening it for the new
  // team must not truncate it.
  write_file("team01.sta", old_games);
  keys("bears\ny\n");
  get_team(DateQuestion::kSkip);
  EXPECT_EQ(read_file("team01.sta"), old_games);
}

// Gives upper-case names numbered by slot: teams(3) is T0, T1, T2.
std::vector<std::string> teams(int count) {
  std::vector<std::string> names;
  for (int k = 0; k < count; ++k) names.push_back("T" + std::to_string(k));
  return names;
}

// Slots 0 to 18 are taken, so the new team gets the last one. Both the index in memory and the one
// on disk must show it.
TEST_F(TeamTest, NineteenTeamsLeaveSlotNineteen) {
  league(teams(19));
  keys("last\ny\n");
  get_team(DateQuestion::kSkip);
  EXPECT_EQ(name_text(context.team_index[19]), "LAST");
  EXPECT_TRUE(file_exists("team19.sta"));
  EXPECT_EQ(index_on_disk()[19], "LAST");
}

TEST_F(TeamTest, TwentyTeamsLeaveNoRoom) {
  league(teams(20));
  const std::string old_index = read_file("index.sta");
  // No key is left for the notice, so it can be examined before it is dismissed.
  keys("more\n");
  EXPECT_THROW(get_team(DateQuestion::kSkip), InputEnded);
  EXPECT_EQ(screen_text(10, 20, 41), " No Room For New Team (Hit Any Key)      ");
  EXPECT_EQ(screen_text(11, 20, 1), " ") << "its last blank lands on the box's second row";
  EXPECT_EQ(attr_at(20, 10), 0x4F);
  EXPECT_EQ(attr_at(20, 11), 0x4F);

  // After the key get_team returns with an empty team name instead of asking again as get_date
  // does, so a caller has to expect that no team was chosen.
  keys("more\nk");
  get_team(DateQuestion::kSkip);
  EXPECT_EQ(name_text(context.team_name), "");
  EXPECT_EQ(read_file("index.sta"), old_index);
  EXPECT_EQ(screen_text(10, 20, 41), std::string(41, ' '));

  // The search for the name comes before the question of room, so a full index blocks new teams
  // only.
  keys("t7\n");
  get_team(DateQuestion::kSkip);
  EXPECT_EQ(name_text(context.team_name), "T7") << "an existing team is still found";
}

TEST_F(TeamTest, DateIsAskedFirstUnlessToldToSkipIt) {
  league({"SOX"});
  name_copy(context.enter_date, "1/1/90");
  keys("sox\n");
  get_team(DateQuestion::kSkip);
  EXPECT_EQ(name_text(context.enter_date), "1/1/90");

  // Without an argument the date is asked, and its three entries are read ahead of the team name.
  keys("5\n7\n93\nsox\n");
  get_team();
  EXPECT_EQ(name_text(context.enter_date), "5/7/93");
  EXPECT_EQ(name_text(context.team_name), "SOX");
}

TEST_F(TeamTest, DataFileThatCannotBeMadeLeavesTheLeagueAsItWas) {
  league({"SOX"});
  const std::string old_index = read_file("index.sta");
  // A directory cannot be opened for writing as a file, whatever the user's rights, so making the
  // data file is sure to fail. The index must then not list a team that has no file.
  ASSERT_EQ(::mkdir("team01.sta", 0700), 0);  // a folder where the file should go
  keys("bears\ny\n");
  EXPECT_EQ(fatal_message([] { get_team(DateQuestion::kSkip); }), "Can't open data file.\n");
  EXPECT_EQ(read_file("index.sta"), old_index);
  EXPECT_EQ(name_text(context.team_index[1]), "");
}

}  // namespace
}  // namespace store_test

}  // namespace dugout

#include "entry/team_delete.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/fatal.h"
#include "console/console.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "store/index.h"
#include "support/league_files.h"
#include "support/scratch_dir.h"

namespace dugout {

namespace {

using league_files::player;
using league_files::Record;

const std::vector<std::string> kTeams = {"ANTS",  "BEARS", "CUBS",  "DOGS",   "EELS",  "FOXES", "GNATS",
                                         "HAWKS", "IBIS",  "JAYS",  "KOALAS", "LIONS", "MOLES", "NEWTS",
                                         "OWLS",  "PUMAS", "QUAILS", "RAMS",  "SEALS", "TIGERS"};

// Each team's games name the team in every row, carry bytes after the NULs
// and, for some, two games of one date: a move that went through the
// working copy would change such files, a move of the file never does.
std::vector<Record> games_of(int slot) {
  const std::string& team = kTeams[slot];
  auto row = player(team.substr(0, 3) + "HIT", "SS", {float(slot), 4, 1});
  row.name_junk = "junk" + team;
  Record first = league_files::make_record("4/" + std::to_string(slot + 1) + "/93", {row});
  first.date_junk = "x";
  std::vector<Record> games = {first};
  for (int g = 0; g < slot % 3; ++g) {
    std::vector<float> pitching(13, 0.0f);
    pitching[11] = float(g);  // ERs
    pitching[12] = 7;         // IPs
    games.push_back(league_files::make_record("5/7/93", {player(team.substr(0, 3) + "PIT", "P", pitching)}));
  }
  return games;
}

class TeamDelete : public ::testing::Test {
 protected:
  void SetUp() override { reset_globals(); }

  // n teams in slots 0 .. n - 1, each with its data file, loaded as at start-up.
  void make_league(int n) {
    league_files::write_index(dir_.file("index.sta"), std::vector<std::string>(kTeams.begin(), kTeams.begin() + n));
    write_file(dir_.file("tempd.sta"), "");
    for (int k = 0; k < n; ++k) league_files::write_team_file(file(k), games_of(k));
    load_index();
  }
  std::string file(int slot) const { return dir_.file(league_files::team_file_name(slot)); }

  // Every file of the folder with its bytes.
  std::map<std::string, std::string> folder() const { return dir_.files(); }
  std::vector<std::string> index_on_disk() const {
    return league_files::parse_index(read_file(dir_.file("index.sta")));
  }

  // True when the operation returned before the keys ran out.
  static bool run(const std::string& keys) {
    console_init(std::make_unique<ScriptedTerminal>(keys));
    try {
      delete_team();
      return true;
    } catch (const InputEnded&) {
      return false;
    }
  }
  static std::string text(int x, int y, int width) { return console_screen().text(y, x, width); }
  static int attr(int x, int y) { return console_screen().at(x, y).attr; }

  ScratchDir dir_;
};

TEST_F(TeamDelete, LaterTeamsMoveDownWithTheirFilesAsTheyWere) {
  struct Case {
    int teams;
    int slot;
  };
  // The only team, the last used slot, a middle slot, and a full league
  // from its first, a middle and its last slot.
  for (const Case c : {Case{1, 0}, Case{5, 4}, Case{5, 2}, Case{20, 0}, Case{20, 7}, Case{20, 19}}) {
    SCOPED_TRACE("teams " + std::to_string(c.teams) + ", slot " + std::to_string(c.slot));
    // The folder stays the working directory; only its files go.
    dir_.empty();
    reset_globals();
    make_league(c.teams);
    const auto before = folder();
    // No date is current and none is asked: the keys are the team and the
    // two answers only.
    ASSERT_TRUE(run(kTeams[c.slot] + "\ny\ny\n"));

    std::vector<std::string> expected(kTeams.begin(), kTeams.begin() + c.teams);
    expected.erase(expected.begin() + c.slot);
    expected.resize(20);
    EXPECT_EQ(index_on_disk(), expected);
    for (int k = 0; k < 20; ++k) EXPECT_EQ(name_text(context.team_index[k]), expected[k]) << k;

    for (int k = 0; k < c.slot; ++k) EXPECT_EQ(read_file(file(k)), before.at(league_files::team_file_name(k))) << k;
    for (int k = c.slot; k + 1 < c.teams; ++k)
      EXPECT_EQ(read_file(file(k)), before.at(league_files::team_file_name(k + 1))) << k;
    EXPECT_FALSE(file_exists(file(c.teams - 1)));
    EXPECT_FALSE(file_exists(file(19)));
    EXPECT_FALSE(file_exists(dir_.file("deleting.sta")));
    EXPECT_EQ(read_file(dir_.file("tempd.sta")), "");

    EXPECT_EQ(name_text(context.team_name), "");
    EXPECT_EQ(name_text(context.enter_date), "");
    for (int r = 0; r < 50; ++r) {
      EXPECT_EQ(name_text(current_page.name[r]), "*");
      EXPECT_EQ(name_text(current_page.position[r]), "*");
    }
  }
}

TEST_F(TeamDelete, BothQuestionsInOneBox) {
  make_league(3);
  ASSERT_FALSE(run("bears\n"));
  EXPECT_EQ(text(20, 10, 33), " Delete Team BEARS      Y/N ?    ");
  for (int x = 20; x < 52; ++x) EXPECT_EQ(attr(x, 10), 0x2F) << x;
  EXPECT_EQ(console_cursor_x(), 50);
  EXPECT_EQ(console_cursor_y(), 10);

  // The second question covers columns 5 to 26 of the first one's line in
  // white on red; the rest of that line, the typed y included, stays.
  ASSERT_FALSE(run("bears\ny\n"));
  EXPECT_EQ(text(20, 10, 33), " Del Ane You Sure Y/N ?   N ? y  ");
  for (int x = 20; x < 24; ++x) EXPECT_EQ(attr(x, 10), 0x2F) << x;
  for (int x = 24; x < 46; ++x) EXPECT_EQ(attr(x, 10), 0x4F) << x;
  for (int x = 46; x < 52; ++x) EXPECT_EQ(attr(x, 10), 0x2F) << x;
  EXPECT_EQ(console_cursor_x(), 45);
  EXPECT_EQ(console_cursor_y(), 10);
  EXPECT_EQ(name_text(context.enter_date), "") << "no date is asked";
}

TEST_F(TeamDelete, DecliningChangesNoFileAndLeavesNoTeamCurrent) {
  make_league(4);
  const auto before = folder();
  for (const char* answers : {"n\n", "N\n", "x\n", "y\nn\n", "Y\nN\n", "y\nq\n"}) {
    SCOPED_TRACE(answers);
    ASSERT_TRUE(run(std::string("cubs\n") + answers));
    EXPECT_EQ(folder(), before);
    EXPECT_EQ(name_text(context.team_name), "");
    for (int k = 0; k < 4; ++k) EXPECT_EQ(name_text(context.team_index[k]), kTeams[k]);
    EXPECT_EQ(text(20, 10, 33), std::string(33, ' '));
    EXPECT_EQ(attr(20, 10), 0x71);
  }
}

TEST_F(TeamDelete, NewNameIsCreatedThenRemovedAgain) {
  make_league(3);
  const auto before = folder();
  ASSERT_TRUE(run("newts\ny\ny\ny\n"));
  EXPECT_EQ(folder(), before);
  EXPECT_EQ(name_text(context.team_index[3]), "");

  // Declining the new team ends at once: no question, nothing on disk.
  ASSERT_TRUE(run("newts\nn\n"));
  EXPECT_EQ(folder(), before);
}

TEST_F(TeamDelete, TeamWithoutADataFileMovesAsAnEmptyOne) {
  make_league(5);
  std::filesystem::remove(file(3));
  const std::string last = read_file(file(4));
  ASSERT_TRUE(run("bears\ny\ny\n"));
  EXPECT_EQ(index_on_disk(), (std::vector<std::string>{"ANTS", "CUBS", "DOGS", "EELS", "", "", "", "", "", "", "",
                                                       "", "", "", "", "", "", "", "", ""}));
  ASSERT_TRUE(file_exists(file(2)));
  EXPECT_EQ(read_file(file(2)), "");
  EXPECT_EQ(read_file(file(3)), last);
  EXPECT_FALSE(file_exists(file(4)));
}

TEST_F(TeamDelete, LeftOverFileOfTheLastSlotGoes) {
  make_league(3);
  league_files::write_team_file(file(19), games_of(19));
  ASSERT_TRUE(run("ants\ny\ny\n"));
  EXPECT_FALSE(file_exists(file(19)));
  EXPECT_FALSE(file_exists(file(2)));
}

}  // namespace

}  // namespace dugout

// Team deletion in the real program, driven through its menus in a terminal.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "support/league_files.h"
#include "support/pty_session.h"
#include "support/scratch_dir.h"

namespace dugout {

namespace {

const std::vector<std::string> kTeams = {"ANTS",  "BEARS", "CUBS",  "DOGS",   "EELS",  "FOXES", "GNATS",
                                         "HAWKS", "IBIS",  "JAYS",  "KOALAS", "LIONS", "MOLES", "NEWTS",
                                         "OWLS",  "PUMAS", "QUAILS", "RAMS",  "SEALS", "TIGERS"};

std::vector<std::string> free_slots_after(std::vector<std::string> teams) {
  teams.resize(league_files::kTeamSlots);
  return teams;
}

class DeleteTeam : public ::testing::Test {
 protected:
  // n teams, each file holding games that name the team, bytes after the
  // NULs and, for every other team, two games of one date.
  void make_league(int n) {
    teams_.assign(kTeams.begin(), kTeams.begin() + n);
    league_files::write_index(dir_.file("index.sta"), teams_);
    for (int k = 0; k < n; ++k) {
      auto row = league_files::player(teams_[k].substr(0, 3) + "HIT", "SS", {float(k), 4, 1, 0.5f});
      row.name_junk = "left" + teams_[k];
      std::vector<league_files::Record> games = {league_files::make_record("4/1/93", {row})};
      if (k % 2 == 1) {
        games.push_back(league_files::make_record("5/7/93", {league_files::player("ONE", "P", {1})}));
        games.push_back(league_files::make_record("5/7/93", {league_files::player("TWO", "P", {2})}));
      }
      league_files::write_team_file(file(k), games);
    }
  }
  std::string file(int slot) const { return dir_.file(league_files::team_file_name(slot)); }
  std::map<std::string, std::string> folder() const { return dir_.files(); }
  std::vector<std::string> index_on_disk() const {
    return league_files::parse_index(read_file(dir_.file("index.sta")));
  }

  // Main Menu -> Delete Menu -> Delete Team, up to the team prompt.
  PtySession open_delete_team() {
    PtySession session = start_dugout(dir_.path());
    to_menu(session, "4\r", "Delete Menu");
    session.send("1\r");
    EXPECT_TRUE(session.wait_for_text(" Enter Team Name")) << session.screen_text();
    return session;
  }
  // Menus are told apart by their title on row 8: the Main Menu lists the
  // other menus' names too.
  static void to_menu(PtySession& session, const std::string& keys, const std::string& title) {
    session.send(keys);
    EXPECT_TRUE(session.wait_for([&] { return session.row_text(8).find(title) != std::string::npos; }))
        << session.screen_text();
  }
  static void answer(PtySession& session, const std::string& keys, const std::string& next) {
    session.send(keys);
    EXPECT_TRUE(session.wait_for_text(next)) << session.screen_text();
  }
  // Both questions answered Y; returns once the Delete Menu is back.
  void delete_team(const std::string& typed) {
    PtySession session = open_delete_team();
    answer(session, typed + "\r", " Delete Team ");
    answer(session, "y\r", " Ane You Sure Y/N ?   ");
    to_menu(session, "Y\r", "Delete Menu");
    expect_no_team_current(session);
  }
  // The season list needs a team: with none current it asks for one at once.
  static void expect_no_team_current(PtySession& session) {
    to_menu(session, "3\r", "Main Menu");
    to_menu(session, "2\r", "Roster Menu");
    answer(session, "3\r", " Enter Team Name");
    EXPECT_EQ(session.text_at(20, 10, 16), " Enter Team Name");
  }

  ScratchDir dir_;
  std::vector<std::string> teams_;
};

TEST_F(DeleteTeam, QuestionsOnScreen) {
  make_league(3);
  PtySession session = open_delete_team();
  session.send("cubs\r");
  // The cursor reaches the answer field once the whole question is drawn.
  EXPECT_TRUE(session.wait_for([&] { return session.cursor() == std::pair{50, 10}; })) << session.screen_text();
  EXPECT_EQ(session.text_at(20, 10, 32), " Delete Team CUBS       Y/N ?   ");
  EXPECT_EQ(session.attr_at(20, 10), 0x2F);
  EXPECT_EQ(session.attr_at(51, 10), 0x2F);
  session.send("y\r");
  EXPECT_TRUE(session.wait_for([&] { return session.cursor() == std::pair{45, 10}; })) << session.screen_text();
  EXPECT_EQ(session.text_at(20, 10, 32), " Del Ane You Sure Y/N ?   N ? y ");
  EXPECT_EQ(session.attr_at(23, 10), 0x2F);
  EXPECT_EQ(session.attr_at(24, 10), 0x4F);
  EXPECT_EQ(session.attr_at(45, 10), 0x4F);
  EXPECT_EQ(session.attr_at(46, 10), 0x2F);
}

TEST_F(DeleteTeam, OnlyTeam) {
  make_league(1);
  delete_team("ants");
  EXPECT_EQ(index_on_disk(), free_slots_after({}));
  EXPECT_FALSE(file_exists(file(0)));
}

TEST_F(DeleteTeam, TeamInTheLastUsedSlot) {
  make_league(5);
  const auto before = folder();
  delete_team("eels");
  EXPECT_EQ(index_on_disk(), free_slots_after({"ANTS", "BEARS", "CUBS", "DOGS"}));
  for (int k = 0; k < 4; ++k) EXPECT_EQ(read_file(file(k)), before.at(league_files::team_file_name(k))) << k;
  EXPECT_FALSE(file_exists(file(4)));
}

TEST_F(DeleteTeam, SlotTwoOfFive) {
  make_league(5);
  const auto before = folder();
  delete_team("CUBS");
  EXPECT_EQ(index_on_disk(), free_slots_after({"ANTS", "BEARS", "DOGS", "EELS"}));
  EXPECT_EQ(read_file(file(0)), before.at("team00.sta"));
  EXPECT_EQ(read_file(file(1)), before.at("team01.sta"));
  EXPECT_EQ(read_file(file(2)), before.at("team03.sta"));
  EXPECT_EQ(read_file(file(3)), before.at("team04.sta"));
  EXPECT_FALSE(file_exists(file(4)));
  // Moved files, the working copy included, are exactly as they were: no
  // game of any date was added or merged on the way.
  EXPECT_EQ(read_file(dir_.file("tempd.sta")), "");
}

TEST_F(DeleteTeam, AllTwentySlotsInUse) {
  make_league(20);
  const auto before = folder();
  delete_team("gnats");
  std::vector<std::string> left = teams_;
  left.erase(left.begin() + 6);
  EXPECT_EQ(index_on_disk(), free_slots_after(left));
  for (int k = 0; k < 19; ++k)
    EXPECT_EQ(read_file(file(k)), before.at(league_files::team_file_name(k < 6 ? k : k + 1))) << k;
  EXPECT_FALSE(file_exists(file(19)));
}

TEST_F(DeleteTeam, DecliningAtEitherQuestionChangesNoFile) {
  make_league(4);
  // tempd.sta is made by the first start; the folder is compared after it.
  { PtySession warm_up = start_dugout(dir_.path()); }
  const auto before = folder();
  for (const std::vector<std::string>& answers :
       std::vector<std::vector<std::string>>{{"n"}, {"x"}, {"y", "n"}, {"Y", "N"}}) {
    PtySession session = open_delete_team();
    answer(session, "bears\r", " Delete Team ");
    for (std::size_t i = 0; i + 1 < answers.size(); ++i) answer(session, answers[i] + "\r", " Ane You Sure");
    to_menu(session, answers.back() + "\r", "Delete Menu");
    expect_no_team_current(session);
    EXPECT_EQ(folder(), before) << answers.back();
  }
}

TEST_F(DeleteTeam, NewNameOfferedFirstThenRemoved) {
  make_league(3);
  { PtySession warm_up = start_dugout(dir_.path()); }
  const auto before = folder();
  PtySession session = open_delete_team();
  answer(session, "newts\r", " Save New Team NEWTS Y/N ?");
  answer(session, "y\r", " Delete Team NEWTS");
  EXPECT_EQ(index_on_disk()[3], "NEWTS");
  EXPECT_TRUE(file_exists(file(3)));
  answer(session, "y\r", " Ane You Sure");
  to_menu(session, "y\r", "Delete Menu");
  EXPECT_EQ(folder(), before);
}

}  // namespace

}  // namespace dugout

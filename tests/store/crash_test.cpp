// The real program killed at random moments while it saves, run onto a
// full disk, and started twice in one folder. Each run is headless: its keys
// are the bytes of its standard input, the first one ends the title screen.
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/folder_changes.h"
#include "store_fixture.h"
#include "support/test_seed.h"

namespace dugout {

namespace store_test {
namespace {

// The league as the tests expect it on disk: teams in slot order, each with
// its records.
struct League {
  std::vector<std::string> teams;
  std::vector<std::vector<lf::Record>> games;
};

// One hitter's game line typed through Update Menu 1 (Enter Team: date and
// team) and 2 (Update Hitter), for a player new on that date.
struct Entry {
  std::string team;  // upper case
  std::string month, day, year;
  std::string player;  // upper case
  int counts[10];
};

std::string date_of(const Entry& e) { return e.month + "/" + e.day + "/" + e.year; }

int slot_of(const League& league, const std::string& team) {
  for (std::size_t k = 0; k < league.teams.size(); ++k)
    if (league.teams[k] == team) return static_cast<int>(k);
  return -1;
}

bool has_date(const League& league, const Entry& e) {
  const int slot = slot_of(league, e.team);
  if (slot < 0) return false;
  for (const lf::Record& record : league.games[slot])
    if (record.date == date_of(e)) return true;
  return false;
}

// What the entry does to the league, step by step: a new team first, then
// the save of the game line. Each step is one whole change on disk.
std::vector<League> steps_of(League league, const Entry& e, std::string& keys) {
  std::vector<League> states;
  keys += "1\n" + e.month + "\n" + e.day + "\n" + e.year + "\n" + e.team + "\n";
  if (slot_of(league, e.team) < 0) {
    keys += "y\n";
    league.teams.push_back(e.team);
    league.games.emplace_back();
    states.push_back(league);
  }
  keys += "2\n";
  if (has_date(league, e)) keys += "y\n";  // the old-data question
  keys += e.player + "\nSS\n";
  for (int count : e.counts) keys += std::to_string(count) + "\n";
  keys += "y\n";

  auto& records = league.games[slot_of(league, e.team)];
  bool found = false;
  for (lf::Record& record : records) found = found || record.date == date_of(e);
  if (!found) records.push_back(lf::make_record(date_of(e)));
  // Every record of the date becomes the page: the last of them plus the line.
  lf::Record page;
  for (const lf::Record& record : records)
    if (record.date == date_of(e)) page = record;
  for (lf::Row& row : page.rows) {
    if (row.name != "*") continue;
    row = lf::player(e.player, "SS");
    for (int c = 0; c < 10; ++c) row.stats[c] = static_cast<float>(e.counts[c]);
    if (e.counts[1] != 0)
      row.stats[10] = static_cast<float>(static_cast<double>(e.counts[0]) / static_cast<double>(e.counts[1]));
    break;
  }
  for (lf::Record& record : records)
    if (record.date == date_of(e)) record = page;
  states.push_back(league);
  return states;
}

void write_league(const League& league) {
  lf::write_index("index.sta", league.teams);
  for (std::size_t k = 0; k < league.teams.size(); ++k)
    lf::write_team_file(lf::team_file_name(static_cast<int>(k)), league.games[k]);
}

// The league on disk equals `league`: index and every team file, each
// whole and record for record.
::testing::AssertionResult on_disk(const League& league) {
  const auto slots = lf::parse_index(read_file("index.sta"));
  if (read_file("index.sta").size() != 300) return ::testing::AssertionFailure() << "index.sta is not 300 bytes";
  for (int k = 0; k < kSlots; ++k) {
    const std::string want = static_cast<std::size_t>(k) < league.teams.size() ? league.teams[k] : "";
    if (slots[k] != want) return ::testing::AssertionFailure() << "slot " << k << " holds '" << slots[k] << "'";
  }
  for (std::size_t k = 0; k < league.teams.size(); ++k) {
    const std::string file = lf::team_file_name(static_cast<int>(k));
    const std::string bytes = read_file(file);
    if (bytes.size() % 4715 != 0) return ::testing::AssertionFailure() << file << " is " << bytes.size() << " bytes";
    const auto records = lf::decode_records(bytes);
    if (records.size() != league.games[k].size())
      return ::testing::AssertionFailure() << file << " holds " << records.size() << " records";
    for (std::size_t r = 0; r < records.size(); ++r)
      if (!lf::same_record(records[r], league.games[k][r]))
        return ::testing::AssertionFailure() << file << " record " << r << " differs";
  }
  return ::testing::AssertionSuccess();
}

// The program in `folder` with `keys` as its whole input; writes past
// `file_limit` fail as on a full disk.
ChildResult run_dugout(const std::string& folder, const std::string& keys, rlim_t file_limit = RLIM_INFINITY) {
  return run_child({DUGOUT_BINARY}, keys, std::chrono::seconds(20), {folder, file_limit});
}

// Kills the program at the n-th change inotify reports in the folder (a
// file created, written, closed or renamed), unless it ends first. Returns
// the exit status; *seen counts the changes met.
int kill_at_change(Child& run, int inotify, int changes, int* seen) {
  *seen = wait_for_folder_changes(inotify, run.exit_fd(), changes);
  if (*seen >= changes) run.kill_now();
  return run.wait_exit(std::chrono::seconds(10));
}

TEST(CrashTest, KilledAtRandomMomentsEveryTeamFileStaysWhole) {
  ScratchDir dir;
  League league;
  league.teams = {"SOX"};
  league.games.emplace_back();
  for (int d = 1; d <= 30; ++d)
    league.games[0].push_back(lf::make_record("4/" + std::to_string(d) + "/93", {lf::player("OLD", "C", {1, 3})}));
  write_league(league);

  const unsigned seed = test_seed();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  const auto start = std::chrono::steady_clock::now();
  int changes_per_run = 1, runs = 0, killed = 0, mid_save = 0, cut_between = 0, new_days = 0, players = 0, teams_made = 0;
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(5) && runs < 300) {
    ++runs;
    // Three game lines per run, some on stored dates, some on new ones,
    // now and then for a team made on the way.
    std::string keys = "x1\n";
    std::vector<League> states = {league};
    for (int n = 0; n < 3; ++n) {
      Entry e;
      const bool new_team = league.teams.size() + teams_made < 20 && random() % 6 == 0;
      e.team = new_team ? "T" + std::to_string(teams_made++) : "SOX";
      e.month = "4";
      e.day = std::to_string(random() % 2 ? 1 + random() % 30 : 31);
      e.year = random() % 2 ? "93" : std::to_string(100 + new_days++ % 800).substr(1);
      e.player = "Q" + std::to_string(players++);
      for (int& count : e.counts) count = static_cast<int>(random() % 10);
      const auto more = steps_of(states.back(), e, keys);
      // A date with no room left for a new player is not entered.
      bool full = false;
      for (const auto& team_games : more.back().games)
        for (const auto& record : team_games) full = full || record.rows[47].name != "*";
      if (full) break;
      states.insert(states.end(), more.begin(), more.end());
    }
    if (states.size() == 1) break;

    for (const char* temp : {"team00.sta.tmp", "tempd.sta.tmp", "index.sta.tmp"}) std::remove(temp);
    const int inotify = watch_folder_changes(dir.path().c_str());
    ASSERT_GE(inotify, 0);
    Child run({DUGOUT_BINARY}, {dir.path()});
    run.send(keys);
    run.close_input();
    // The first run goes to its end and shows how many changes a run makes.
    int seen = 0;
    const int kill_at = runs == 1 ? 1 << 30 : 1 + static_cast<int>(random() % static_cast<unsigned>(changes_per_run));
    const int status = kill_at_change(run, inotify, kill_at, &seen);
    if (runs == 1) changes_per_run = seen > 1 ? seen : 1;
    ::close(inotify);
    ASSERT_TRUE(status == 0 || status == 128 + SIGKILL) << "status " << status << ": " << run.err();
    killed += status == 128 + SIGKILL;
    bool saving = false;
    for (const char* temp : {"team00.sta.tmp", "tempd.sta.tmp", "index.sta.tmp"}) saving = saving || file_exists(dir.file(temp));
    mid_save += status == 128 + SIGKILL && saving;

    std::optional<std::size_t> reached;
    for (std::size_t s = states.size(); s-- > 0;)
      if (on_disk(states[s])) {
        reached = s;
        break;
      }
    ASSERT_TRUE(reached.has_value()) << "after run " << runs << " the league is none of the states "
                                     << "its saves lead through: " << on_disk(states.back()).message();
    cut_between += *reached > 0 && *reached + 1 < states.size();
    league = states[*reached];
    teams_made = static_cast<int>(league.teams.size()) - 1;
  }
  std::printf("[ figures  ] %d runs, %d killed (%d while a file was being saved), %d cut between two saves\n",
              runs, killed, mid_save, cut_between);
  EXPECT_GT(mid_save, 0);
}

TEST(CrashTest, FullDiskEndsCleanlyAndLeavesTheOldFilesWhole) {
  struct Case {
    const char* what;
    rlim_t limit;
    std::string keys;
    const char* message;
  };
  const std::string game_line = "2\nbob\nSS\n1\n4\n0\n0\n0\n0\n0\n0\n0\n0\ny\n";
  const Case cases[] = {
      {"team file", 50000, "x1\n1\n5\n7\n93\nsox\n" + game_line, "Can't write data file.\n"},
      {"working copy", 20000, "x1\n1\n5\n7\n93\nsox\n" + game_line, "Can't write tempd file.\n"},
      {"index", 100, "x1\n1\n5\n7\n93\nbears\ny\n", "Can't write index file.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    std::vector<lf::Record> games;
    for (int d = 1; d <= 10; ++d) games.push_back(lf::make_record("4/" + std::to_string(d) + "/93", {lf::player("OLD", "C")}));
    lf::write_index("index.sta", {"SOX"});
    lf::write_team_file("team00.sta", games);
    write_file("tempd.sta", "");
    const std::string index_before = read_file("index.sta");
    const std::string team_before = read_file("team00.sta");

    const ChildResult result = run_dugout(dir.path(), c.keys, c.limit);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.message);
    EXPECT_EQ(read_file("index.sta"), index_before);
    EXPECT_EQ(read_file("team00.sta"), team_before);
    for (const char* temp : {"index.sta.tmp", "team00.sta.tmp", "tempd.sta.tmp"}) EXPECT_FALSE(file_exists(temp)) << temp;
  }
}

TEST(CrashTest, SecondCopyInTheSameFolderSaysTheLeagueIsInUse) {
  ScratchDir dir;
  lf::write_index("index.sta", {"SOX"});
  lf::write_team_file("team00.sta", {lf::make_record("5/7/93")});
  Child first({DUGOUT_BINARY}, {dir.path()});

  // The first copy holds the lock once the folder cannot be locked here.
  const int folder = ::open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  bool held = false;
  while (!held && std::chrono::steady_clock::now() < deadline) {
    if (::flock(folder, LOCK_EX | LOCK_NB) == 0) {
      ::flock(folder, LOCK_UN);
      pollfd none{-1, 0, 0};
      ::poll(&none, 0, 2);
    } else {
      held = true;
    }
  }
  ::close(folder);
  ASSERT_TRUE(held) << "the first copy never took the lock";

  const std::string before = read_file("team00.sta") + read_file("index.sta");
  const ChildResult second = run_dugout(dir.path(), "x1\n1\n5\n7\n93\nsox\n");
  EXPECT_EQ(second.status, 1);
  EXPECT_EQ(second.err, "The league in this folder is in use by another copy of Dugout.\n");
  EXPECT_EQ(read_file("team00.sta") + read_file("index.sta"), before);

  first.close_input();
  EXPECT_EQ(first.wait_exit(std::chrono::seconds(10)), 0);
  EXPECT_EQ(run_dugout(dir.path(), "").status, 0) << "the lock goes with the program";
}

}  // namespace
}  // namespace store_test

}  // namespace dugout

// Team deletions of the real program killed with SIGKILL at random moments,
// again and again: after each kill the next start must show every team with
// its own records, whether the deletion was never begun, cut short half way
// or finished. The program runs headless: with standard input a pipe, the
// keys are its bytes and the first byte ends the title screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/league_files.h"
#include "support/scratch_dir.h"
#include "support/test_seed.h"

namespace dugout {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::microseconds;

// The program run on a fixed set of keys, its whole input; what it writes
// is not read.
class HeadlessRun : public Child {
 public:
  HeadlessRun(const std::string& folder, const std::string& keys)
      : Child({DUGOUT_BINARY}, {folder, RLIM_INFINITY, true}) {
    send(keys);
    close_input();
  }
};

const std::vector<std::string> kTeams = {"ANTS",  "BEARS", "CUBS",  "DOGS",   "EELS",  "FOXES", "GNATS",
                                         "HAWKS", "IBIS",  "JAYS",  "KOALAS", "LIONS", "MOLES", "NEWTS",
                                         "OWLS",  "PUMAS", "QUAILS", "RAMS",  "SEALS", "TIGERS"};

class DeleteKill : public ::testing::Test {
 protected:
  // n teams; team k's file holds k % 3 + 1 games whose rows carry its name.
  std::map<std::string, std::string> make_league(int n) {
    dir_.empty();
    const std::vector<std::string> teams(kTeams.begin(), kTeams.begin() + n);
    league_files::write_index(dir_.file("index.sta"), teams);
    std::map<std::string, std::string> files;
    for (int k = 0; k < n; ++k) {
      std::vector<league_files::Record> games;
      for (int g = 0; g <= k % 3; ++g)
        games.push_back(league_files::make_record(
            "5/" + std::to_string(g + 1) + "/93", {league_files::player(teams[k], "P", {float(k), float(g)})}));
      const std::string file = dir_.file(league_files::team_file_name(k));
      league_files::write_team_file(file, games);
      files[teams[k]] = read_file(file);
    }
    return files;
  }

  // The league as a start shows it: the teams of the index in order, each
  // slot's file exactly the one its team had, no file in a free slot.
  void expect_whole_league(const std::map<std::string, std::string>& records_of,
                           const std::vector<std::string>& before, const std::vector<std::string>& after) {
    std::vector<std::string> listed;
    for (const std::string& team : league_files::parse_index(read_file(dir_.file("index.sta"))))
      if (!team.empty()) listed.push_back(team);
    ASSERT_TRUE(listed == before || listed == after) << "index lists " << listed.size() << " teams";
    for (std::size_t k = 0; k < 20; ++k) {
      const std::string file = dir_.file(league_files::team_file_name(static_cast<int>(k)));
      if (k < listed.size()) {
        ASSERT_TRUE(file_exists(file)) << listed[k];
        EXPECT_EQ(read_file(file), records_of.at(listed[k])) << listed[k] << " in slot " << k;
      } else {
        EXPECT_FALSE(file_exists(file)) << "slot " << k;
      }
    }
    EXPECT_FALSE(file_exists(dir_.file("deleting.sta")));
  }

  ScratchDir dir_;
};

std::string lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

TEST_F(DeleteKill, KilledAtRandomMomentsNoTeamLosesItsRecords) {
  const unsigned seed = test_seed();
  std::mt19937 random(seed);
  SCOPED_TRACE("seed " + std::to_string(seed));

  // How long a start that only ends takes, and a start that deletes the
  // first of 20 teams (the quickest of three each): kill moments are drawn
  // mostly from between the two, where the deletion runs.
  const auto quickest = [&](const std::string& keys) {
    microseconds best = std::chrono::seconds(10);
    for (int i = 0; i < 3; ++i) {
      make_league(20);
      const auto start = Clock::now();
      HeadlessRun run(dir_.path(), keys);
      EXPECT_EQ(run.wait_exit(std::chrono::seconds(10)), 0);
      best = std::min(best, std::chrono::duration_cast<microseconds>(Clock::now() - start));
    }
    return best;
  };
  const microseconds start_only = quickest("x");
  const microseconds span = quickest("x4\n1\nants\ny\ny\n");
  ASSERT_FALSE(HasFailure());
  std::uniform_int_distribution<long> kill_moment(start_only.count() * 3 / 4, std::max(span, start_only).count());

  int before = 0, cut = 0, finished = 0, runs = 0;
  // Bounded in runs and in time; enough once 20 kills fell inside a deletion.
  const auto deadline = Clock::now() + std::chrono::seconds(10);
  while (runs < 300 && Clock::now() < deadline && !(runs >= 40 && cut >= 20)) {
    ++runs;
    const int n = 2 + static_cast<int>(random() % 19);
    const int slot = static_cast<int>(random() % n);
    const auto records_of = make_league(n);
    std::vector<std::string> teams(kTeams.begin(), kTeams.begin() + n);
    std::vector<std::string> left = teams;
    left.erase(left.begin() + slot);
    SCOPED_TRACE("run " + std::to_string(runs) + ": slot " + std::to_string(slot) + " of " + std::to_string(n));

    {
      HeadlessRun run(dir_.path(), "x4\n1\n" + lower(teams[slot]) + "\ny\ny\n");
      if (run.wait_exit(microseconds(kill_moment(random))) < 0) run.kill_now();
    }
    const bool journal_left = file_exists(dir_.file("deleting.sta"));

    // The next starts may be killed too, while they finish the deletion;
    // the last one runs to its end.
    for (int attempt = 0; attempt < 3 && journal_left && random() % 2 == 0; ++attempt) {
      HeadlessRun again(dir_.path(), "x");
      if (again.wait_exit(microseconds(kill_moment(random))) < 0) again.kill_now();
    }
    {
      HeadlessRun last(dir_.path(), "x");
      ASSERT_EQ(last.wait_exit(std::chrono::seconds(10)), 0);
    }

    expect_whole_league(records_of, teams, left);
    if (HasFailure()) break;
    const bool deleted = !file_exists(dir_.file(league_files::team_file_name(n - 1)));
    if (journal_left)
      ++cut;
    else if (deleted)
      ++finished;
    else
      ++before;
  }
  std::printf("%d runs, kills from %lld to %lld us: %d before the deletion, %d during it, %d after it\n", runs,
              static_cast<long long>(start_only.count()), static_cast<long long>(span.count()), before, cut, finished);
  RecordProperty("killed_during_deletion", cut);
}

}  // namespace

}  // namespace dugout

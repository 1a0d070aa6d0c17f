// dugout-report site killed at random moments: at every kill DIR is a
// whole site or what it was before, never half of one; the next whole run
// leaves nothing beside DIR; and a file a user puts into DIR at any moment
// of a run, killed or not, is there afterwards.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "e2e/site_run.h"
#include "support/test_seed.h"

namespace dugout {

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using site_run::names_in;
using site_run::tree_bytes;

constexpr auto kTimeBox = std::chrono::seconds(5);
constexpr int kMostRounds = 300;

class SiteKills : public site_run::BesideTheLeague {
 protected:
  void SetUp() override {
    BesideTheLeague::SetUp();
    const auto start = Clock::now();
    const auto run = report_tool::report({"-C", league_, "site", "model"});
    run_time_ = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start);
    ASSERT_EQ(run.status, 0) << run.err;
    model_ = tree_bytes("model");
    seed_ = test_seed();
    random_.seed(seed_);
  }

  // A run into `dir`, killed at a random moment: at one of the first
  // changes beside DIR (its folder made, its exchange), or after a random
  // part of a whole run's time; now and then not at all.
  int run_killed(const std::string& dir, const std::function<void()>& meanwhile = {}) {
    const int inotify = watch_folder_changes(fs::path(dir).parent_path().c_str());
    site_run::SiteRun run(league_, dir);
    const auto how = static_cast<unsigned>(random_() % 8);
    if (meanwhile) {
      std::this_thread::sleep_for(run_time_ * (random_() % 1000) / 1000);
      meanwhile();
    }
    if (how < 3) {
      wait_for_folder_changes(inotify, run.exit_fd(), 1 + static_cast<int>(how));
      run.signal(SIGKILL);
    } else if (how < 7) {
      std::this_thread::sleep_for(run_time_ * (random_() % 1200) / 1000);
      run.signal(SIGKILL);
    }
    ::close(inotify);
    return run.wait();
  }

  std::chrono::microseconds run_time_{};
  std::map<std::string, std::string> model_;
  unsigned seed_ = 0;
  std::mt19937 random_;
};

TEST_F(SiteKills, KilledAtRandomMomentsLeaveNothingAfterOneWholeRun) {
  SCOPED_TRACE("seed " + std::to_string(seed_));
  const std::string out = dir_.file("out");
  const auto start = Clock::now();
  int rounds = 0, killed = 0, left_beside = 0;
  while (Clock::now() - start < kTimeBox && rounds < kMostRounds) {
    ++rounds;
    const int status = run_killed(out);
    ASSERT_TRUE(status == 0 || status == 128 + SIGKILL) << status;
    killed += status != 0;
    // Whatever the moment, DIR is missing (before the first run put a site
    // there) or a whole site.
    const auto now = tree_bytes(out);
    ASSERT_TRUE(now.empty() || now == model_) << "round " << rounds << ": DIR holds " << now.size() << " files";
    left_beside += names_in(dir_.path()).size() > 3;
  }
  const auto whole = report_tool::report({"-C", league_, "site", "out"});
  ASSERT_EQ(whole.status, 0) << whole.err;
  EXPECT_EQ(tree_bytes(out), model_);
  EXPECT_EQ(names_in(dir_.path()), (std::set<std::string>{"my league", "model", "out"}));
  std::printf("[ figures  ] %d runs, %d killed, %d left a folder beside DIR for the next to clear\n", rounds, killed,
              left_beside);
}

TEST_F(SiteKills, KilledAtRandomMomentsKeepAUsersFile) {
  SCOPED_TRACE("seed " + std::to_string(seed_));
  const auto start = Clock::now();
  int rounds = 0, killed = 0;
  while (Clock::now() - start < kTimeBox && rounds < kMostRounds) {
    ++rounds;
    // Each round beside a DIR of its own: missing, empty or an earlier site.
    const std::string parent = dir_.file("round-" + std::to_string(rounds));
    const std::string out = parent + "/out";
    fs::create_directory(parent);
    const auto start_as = static_cast<unsigned>(random_() % 3);
    if (start_as > 0) fs::create_directory(out);
    if (start_as == 2)
      for (const auto& [name, bytes] : model_) write_file(out + "/" + name, bytes);
    const std::string note = "round " + std::to_string(rounds);
    const int status = run_killed(out, [&] {
      std::error_code ignored;
      fs::create_directory(out, ignored);
      write_file(out + "/notes.txt", note);
    });
    killed += status != 0;
    // Then a whole run: it finds the user's file and leaves it.
    const auto whole = report_tool::report({"-C", league_, "site", out});
    SCOPED_TRACE("round " + std::to_string(rounds) + ", DIR at first " + std::to_string(start_as) + ": " + whole.err);
    EXPECT_EQ(whole.status, 1);
    ASSERT_TRUE(file_exists(out + "/notes.txt"));
    EXPECT_EQ(read_file(out + "/notes.txt"), note);
    EXPECT_EQ(names_in(parent), (std::set<std::string>{"out"}));
    fs::remove_all(parent);
  }
  std::printf("[ figures  ] %d runs with a user's file, %d killed\n", rounds, killed);
}

}  // namespace

}  // namespace dugout

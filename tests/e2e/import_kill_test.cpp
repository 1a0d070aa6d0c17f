// dugout-import killed at random moments while it writes: every team file
// and the index is afterwards either as before or as after the import
// (a new team's file may stand empty, made before its name went into the
// index), no record lies in a slot the index does not give its team, and
// the same import run again finishes the job.
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <random>

#include "e2e/import_fixture.h"
#include "support/child_process.h"
#include "support/folder_changes.h"
#include "support/test_seed.h"

namespace dugout {
namespace {

namespace lf = league_files;
using Files = std::map<std::string, std::string>;

bool league_file(const std::string& name) {
  return name == "index.sta" || (name.size() == 10 && name.rfind("team", 0) == 0 && name.substr(6) == ".sta");
}

Files league_files_of(const std::string& folder) {
  Files files;
  for (const auto& [name, bytes] : import_test::league_bytes(folder))
    if (league_file(name)) files[name] = bytes;
  return files;
}

void put_files(const std::string& folder, const Files& files) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove(entry.path());
  for (const auto& [name, bytes] : files) write_file(folder + "/" + name, bytes);
}

// Two teams with games, and an input that replaces one stored game, adds
// games to both and brings six new teams.
Files league_before() {
  ScratchDir dir;
  std::vector<lf::Record> braves, cubs;
  for (int d = 1; d <= 3; ++d) braves.push_back(lf::make_record("4/" + std::to_string(d) + "/93", {lf::player("OLD", "C", {1, 3})}));
  cubs.push_back(lf::make_record("4/1/93", {lf::player("GRACE", "1B", {2, 4})}));
  lf::write_index("index.sta", {"BRAVES", "CUBS"});
  lf::write_team_file("team00.sta", braves);
  lf::write_team_file("team01.sta", cubs);
  return league_files_of(dir.path());
}

std::string import_input() {
  std::string csv = import_test::kHeader;
  const char* teams[] = {"BRAVES", "CUBS", "REDS", "METS", "EXPOS", "GIANTS", "PADRES", "ASTROS"};
  for (int d = 2; d <= 40; ++d)
    for (const char* team : teams)
      for (int p = 0; p < 12; ++p)
        csv += import_test::line("5/" + std::to_string(d % 31 + 1) + "/" + std::to_string(93 + d / 31), team,
                                 "P" + std::to_string(p), "SS", {p % 4, 4, 1, 0, 1, 0, 0, 0, 1, 0, p % 3, p, 2, 1});
  csv += import_test::line("4/2/93", "BRAVES", "NEW", "CF", {1, 1});  // in place of a stored game
  return csv;
}

// Runs the import and kills it at the n-th change inotify reports in the
// folder, unless it ends first; the exit status, and the changes met.
int run_killed_at(const std::vector<std::string>& args, const std::string& folder, int changes, int* seen) {
  const int inotify = watch_folder_changes(folder.c_str());
  std::vector<std::string> argv = {import_test::binary()};
  argv.insert(argv.end(), args.begin(), args.end());
  Child import(argv, {"", RLIM_INFINITY, true});
  import.close_input();
  *seen = wait_for_folder_changes(inotify, import.exit_fd(), changes);
  if (*seen >= changes) import.kill_now();
  ::close(inotify);
  return import.wait_exit(std::chrono::seconds(60));
}

// Every league file as before or as after; a new team's file may be empty;
// while the index is the old one, no free slot's file holds a record.
::testing::AssertionResult before_or_after(const Files& now, const Files& before, const Files& after) {
  Files names = before;
  names.insert(after.begin(), after.end());
  names.insert(now.begin(), now.end());
  for (const auto& entry : names) {
    const std::string& name = entry.first;
    const auto is = now.find(name), was = before.find(name), will = after.find(name);
    const bool as_before = was == before.end() ? is == now.end() || is->second.empty() : is != now.end() && is->second == was->second;
    const bool as_after = will != after.end() && is != now.end() && is->second == will->second;
    if (!as_before && !as_after) return ::testing::AssertionFailure() << name << " is neither as before nor as after";
  }
  if (now.at("index.sta") == before.at("index.sta"))
    for (const auto& [name, bytes] : now)
      if (!before.count(name) && !bytes.empty())
        return ::testing::AssertionFailure() << name << " holds games while the index does not name its team";
  return ::testing::AssertionSuccess();
}

TEST(ImportKills, KilledAtRandomMomentsEveryFileIsAsBeforeOrAsAfter) {
  std::mt19937 random(test_seed());
  ScratchDir work;
  write_file("in.csv", import_input());
  const std::string input = work.file("in.csv");
  ScratchDir folder;
  const std::vector<std::string> args = {"-C", folder.path(), "--replace", input};
  const Files before = league_before();

  put_files(folder.path(), before);
  int changes = 0;
  ASSERT_EQ(run_killed_at(args, folder.path(), 1 << 30, &changes), 0);
  const Files after = league_files_of(folder.path());
  ASSERT_EQ(after.size(), 9u);

  const auto start = std::chrono::steady_clock::now();
  int runs = 0, killed = 0, mid_write = 0, between = 0;
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(5) && runs < 200) {
    ++runs;
    put_files(folder.path(), before);
    int seen = 0;
    const int kill_at = 1 + static_cast<int>(random() % static_cast<unsigned>(changes));
    const int status = run_killed_at(args, folder.path(), kill_at, &seen);
    ASSERT_TRUE(status == 0 || status == 128 + SIGKILL) << "status " << status;
    killed += status == 128 + SIGKILL;
    bool writing = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
      writing = writing || entry.path().extension() == ".tmp";
    mid_write += status == 128 + SIGKILL && writing;
    const Files now = league_files_of(folder.path());
    ASSERT_TRUE(before_or_after(now, before, after)) << "killed at change " << kill_at << " of " << changes;
    between += now != before && now != after;

    // The same import again makes the league what it was to be.
    ASSERT_EQ(run_killed_at(args, folder.path(), 1 << 30, &seen), 0);
    ASSERT_EQ(league_files_of(folder.path()), after) << "killed at change " << kill_at;
  }
  std::printf("[ figures  ] %d runs, %d killed (%d while a file was being written), %d between before and after\n", runs,
              killed, mid_write, between);
  EXPECT_GT(mid_write, 0);
}

}  // namespace
}  // namespace dugout

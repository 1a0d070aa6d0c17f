// The programs at a process's limit of threads: every job that shares its
// work out to threads (the league's fold, the site's pages, the import's
// flushes) does the same work on the threads it can have, down to none,
// and ends as a run with threads does.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "e2e/import_fixture.h"

namespace dugout {

namespace {

namespace fs = std::filesystem;

// A thread's stack is as large as the stack's limit: at a terabyte no
// thread can start, while the main thread's stack grows as it needs.
constexpr char kNoThreads[] = "ulimit -s 1000000000";

report_tool::Run run_in(const std::string& folder, const std::vector<std::string>& command, bool threads) {
  std::string script = std::string(threads ? "" : kNoThreads) + "\ncd \"$1\" && shift && DUGOUT_THREADS=4 exec \"$@\"";
  std::vector<std::string> argv = {"/bin/sh", "-c", script, "sh", folder};
  argv.insert(argv.end(), command.begin(), command.end());
  return report_tool::run_program(argv);
}

class ThreadLimit : public report_tool::SmallLeagueTest {};

TEST_F(ThreadLimit, EveryJobEndsAsWithThreadsWhenNoThreadCanStart) {
  write_file("games.csv", std::string(import_test::kHeader) + import_test::line("4/7/93", "CUBS", "GRACE", "1B", {1, 4}) +
                              import_test::line("4/7/93", "REDS", "LARKIN", "SS", {2, 3}));
  struct Case {
    const char* name;
    std::vector<std::string> command;
    const char* folder;  // what the command writes, compared after both runs
  };
  const std::vector<Case> cases = {
      {"the league's fold", {report_tool::binary(), "leaders", "--stat", "hits", "--format", "csv"}, ""},
      {"the site's pages", {report_tool::binary(), "site", "web"}, "web"},
      {"the import's writer", {import_test::binary(), "games.csv"}, "."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::map<std::string, std::map<std::string, std::string>> written;
    std::map<bool, report_tool::Run> runs;
    for (bool threads : {true, false}) {
      // The league's folder has one name in both: the site's title.
      const std::string copy = dir_.file(threads ? "with" : "without") + "/league";
      fs::remove_all(fs::path(copy).parent_path());
      fs::create_directories(copy);
      for (const char* file : {"index.sta", "team00.sta", "team01.sta", "tempd.sta", "games.csv"})
        fs::copy_file(file, copy + "/" + file);
      runs[threads] = run_in(copy, c.command, threads);
      if (*c.folder) written[threads ? "with" : "without"] = report_tool::folder_bytes(copy + "/" + c.folder);
    }
    EXPECT_EQ(runs[false].status, 0) << runs[false].err;
    EXPECT_EQ(runs[false].status, runs[true].status);
    EXPECT_EQ(runs[false].err, runs[true].err);
    EXPECT_NE(runs[true].out, "");
    // The site's line names its folder and the import's its time: all else is alike.
    const auto alike = [](const std::string& out) {
      return std::regex_replace(std::regex_replace(out, std::regex("/without/"), "/with/"), std::regex(" in [0-9.]+ s"), "");
    };
    EXPECT_EQ(alike(runs[false].out), alike(runs[true].out));
    EXPECT_EQ(written["without"], written["with"]);
  }
}

}  // namespace

}  // namespace dugout

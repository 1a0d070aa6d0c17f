// The programs at a process's limit of threads: every job that shares its
// work out to threads (the league's fold, the games' lines, the site's
// pages, the import's reading and flushes) does the same work on the threads it can
// have, down to none, and ends as a run with threads does. Asked for one thread, or given one
// processor, a job starts none: the kernel would end the program at its
// first (tests/tools/no_threads.c).
#include <gtest/gtest.h>

#include <csignal>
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

class ThreadLimit : public report_tool::SmallLeagueTest {
 protected:
  struct Job {
    const char* name;
    std::vector<std::string> command;
    const char* folder;  // what the command writes, compared after both runs
  };
  std::vector<Job> jobs() {
    write_file("games.csv", std::string(import_test::kHeader) +
                                import_test::line("4/7/93", "CUBS", "GRACE", "1B", {1, 4}) +
                                import_test::line("4/7/93", "REDS", "LARKIN", "SS", {2, 3}));
    // Long enough to be read in parts.
    std::string lines = import_test::kHeader;
    for (int day = 0; day < 50; ++day)
      for (const char* team : {"CUBS", "REDS"})
        for (int player = 0; player < 40; ++player)
          lines += import_test::line(std::to_string(5 + day / 25) + "/" + std::to_string(1 + day % 25) + "/93", team,
                                     "P" + std::to_string(player), "1B", {player % 3, 4});
    write_file("long.csv", lines);
    return {
        {"the league's fold", {report_tool::binary(), "leaders", "--stat", "hits", "--format", "csv"}, ""},
        {"the games' lines", {report_tool::binary(), "games", "--format", "csv"}, ""},
        {"the site's pages", {report_tool::binary(), "site", "web"}, "web"},
        {"the import's writer", {import_test::binary(), "games.csv"}, "."},
        {"the import's reading", {import_test::binary(), "long.csv"}, "."},
    };
  }
  // A copy of the small league in a folder of its own; the league's folder
  // has one name in all, which is the site's title.
  std::string league_copy(const std::string& run) {
    const std::string copy = dir_.file(run) + "/league";
    fs::remove_all(fs::path(copy).parent_path());
    fs::create_directories(copy);
    for (const char* file : {"index.sta", "team00.sta", "team01.sta", "tempd.sta", "games.csv", "long.csv"})
      fs::copy_file(file, copy + "/" + file);
    return copy;
  }
};

// A command run in `folder` with DUGOUT_THREADS set as given ("" for
// none) under `before` (a program and its options that then run it).
report_tool::Run run_with(const std::string& folder, const std::vector<std::string>& before, const std::string& threads,
                          const std::vector<std::string>& command) {
  std::vector<std::string> argv = {"/bin/sh", "-c",
                                   "cd \"$1\" && shift && " + std::string(threads.empty() ? "unset DUGOUT_THREADS" :
                                                                              "export DUGOUT_THREADS=" + threads) +
                                       " && exec \"$@\"",
                                   "sh", folder};
  argv.insert(argv.end(), before.begin(), before.end());
  argv.insert(argv.end(), command.begin(), command.end());
  return report_tool::run_program(argv);
}

TEST_F(ThreadLimit, OneThreadOrOneProcessorStartsNoThreadAndWritesTheSame) {
  const std::string no_threads = DUGOUT_NO_THREADS;
  struct Way {
    const char* name;
    std::vector<std::string> before;
    std::string threads;
  };
  const std::vector<Way> ways = {
      {"four threads", {}, "4"},
      {"DUGOUT_THREADS=1", {no_threads}, "1"},
      {"one processor", {no_threads, "--one-processor"}, ""},
  };
  for (const Job& job : jobs()) {
    SCOPED_TRACE(job.name);
    std::map<std::string, std::map<std::string, std::string>> written;
    std::map<std::string, report_tool::Run> runs;
    for (const Way& way : ways) {
      SCOPED_TRACE(way.name);
      const std::string copy = league_copy(way.name);
      runs[way.name] = run_with(copy, way.before, way.threads, job.command);
      EXPECT_EQ(runs[way.name].status, 0) << runs[way.name].err;
      if (*job.folder) written[way.name] = report_tool::folder_bytes(copy + "/" + job.folder);
    }
    for (const Way& way : ways) {
      SCOPED_TRACE(way.name);
      EXPECT_EQ(runs[way.name].err, runs["four threads"].err);
      EXPECT_EQ(written[way.name], written["four threads"]);
      const auto alike = [](const std::string& out) {
        return std::regex_replace(std::regex_replace(out, std::regex("/(four threads|DUGOUT_THREADS=1|one processor)/"),
                                                     "/run/"),
                                  std::regex(" in [0-9.]+ s"), "");
      };
      EXPECT_EQ(alike(runs[way.name].out), alike(runs["four threads"].out));
    }
    EXPECT_NE(runs["four threads"].out, "");
  }
}

// The filter has teeth: a job that shares its work out, told to use four
// threads, is ended at the first it starts.
TEST_F(ThreadLimit, AThreadStartedUnderTheFilterEndsTheProgram) {
  for (const Job& job : jobs()) {
    SCOPED_TRACE(job.name);
    const report_tool::Run run = run_with(league_copy("filtered"), {DUGOUT_NO_THREADS}, "4", job.command);
    EXPECT_EQ(run.status, 128 + SIGSYS) << run.err;
  }
}

TEST_F(ThreadLimit, EveryJobEndsAsWithThreadsWhenNoThreadCanStart) {
  for (const Job& c : jobs()) {
    SCOPED_TRACE(c.name);
    std::map<std::string, std::map<std::string, std::string>> written;
    std::map<bool, report_tool::Run> runs;
    for (bool threads : {true, false}) {
      const std::string copy = league_copy(threads ? "with" : "without");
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

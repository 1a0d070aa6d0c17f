// dugout-report games: every stored line of the small league in the columns
// dugout-import reads, in text, CSV and JSON, for one team or all and for a
// range of dates.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "e2e/import_fixture.h"
#include "support/external_program.h"

namespace dugout {
namespace {

using report_tool::report;

class ReportToolGames : public report_tool::SmallLeagueTest {};

TEST_F(ReportToolGames, CsvHasTheImportsColumnsAndEveryLine) {
  NEEDS_PROGRAM("python3", "python3");
  const import_test::Run run = report({"games", "--format", "csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = report_tool::python_csv(run.out);
  ASSERT_EQ(rows.size(), 9u);  // the header and 3 + 3 + 2 lines
  EXPECT_EQ(rows[0], (std::vector<std::string>{"DATE", "TEAM", "NAME", "POS", "H", "AB", "RBI", "HR", "SO", "BB", "2B",
                                               "3B", "R", "SF", "ER", "IPOUTS", "PSO", "PBB"}));
  EXPECT_EQ(rows[1], (std::vector<std::string>{"4/5/93", "BRAVES", "GANT", "LF", "2", "4", "1", "0", "1", "0", "1", "0",
                                               "1", "0", "0", "0", "0", "0"}));
  EXPECT_EQ(rows[2][15], "18") << "6 innings are 18 outs";
  EXPECT_EQ(rows[7][1], "CUBS");
}

TEST_F(ReportToolGames, ATeamAndARangeOfDates) {
  struct Case {
    std::vector<std::string> args;
    std::size_t lines;
  };
  const Case cases[] = {
      {{"games", "braves"}, 6},
      {{"games", "--from", "4/6/93"}, 3},
      {{"games", "--to", "04/05/93"}, 5},
      {{"games", "CUBS", "--from", "4/6/93", "--to", "4/9/93"}, 0},
  };
  for (const Case& c : cases) {
    const import_test::Run run = report(c.args);
    ASSERT_EQ(run.status, 0) << run.err;
    std::size_t lines = 0;
    for (char ch : run.out) lines += ch == '\n';
    EXPECT_EQ(lines, c.lines + 1) << run.out;  // and the header line
  }
}

TEST_F(ReportToolGames, JsonParsesWithTheSameMembers) {
  NEEDS_PROGRAM("jq", "jq");
  const import_test::Run run = report({"games", "--format", "json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const import_test::Run lines = report_tool::jq(".lines | length", run.out);
  ASSERT_EQ(lines.status, 0) << lines.err;
  EXPECT_EQ(lines.out, "8\n");
  EXPECT_EQ(report_tool::jq(".lines[1] | \"\\(.NAME) \\(.IPOUTS) \\(.ER)\"", run.out).out, "MADDUX 18 2\n");
}

TEST_F(ReportToolGames, UsageErrors) {
  struct Case {
    std::vector<std::string> args;
    const char* words;
  };
  const Case cases[] = {
      {{"games", "--from", "13/1/93"}, "'13/1/93' is no game date"},
      {{"games", "--format", "html"}, "'games' has no html format"},
      {{"games", "A", "B"}, "'games' takes at most one team"},
      {{"season", "BRAVES", "--from", "4/5/93"}, "--from and --to are only for 'games'"},
  };
  for (const Case& c : cases) {
    const import_test::Run run = report(c.args);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.words), std::string::npos) << run.err;
  }
  EXPECT_EQ(report({"games", "LIONS"}).status, 1);
}

// The lines go out as the files are read, from buffers used again and
// again: a league of 6,000 games (96,000 lines, some 5 MB of CSV) takes no
// more memory than one of 20, in every format of the games, in the backup
// (to standard output or to its file) and in a team's dates.
TEST(ReportToolGamesStream, MemoryDoesNotGrowWithTheLeague) {
  long peak[2] = {};
  const int games[2] = {10, 3000};
  const std::vector<std::vector<std::string>> exports = {
      {"games", "--format", "csv"}, {"games", "--format", "text"}, {"games", "--format", "json"},
      {"backup", "-"},              {"backup", "league.backup", "--force"},
      {"dates", "LONG"},            {"dates", "LONGER", "--format", "csv"}, {"dates", "LONG", "--format", "json"}};
  for (int k = 0; k < 2; ++k) {
    ScratchDir folder;
    report_tool::write_long_league(games[k]);
    EXPECT_GT(report({"games", "--format", "csv"}).out.size(), games[k] * 2 * 16 * 40u);
    for (const std::vector<std::string>& args : exports) {
      // The helper prints the peak resident memory of the command it runs.
      std::vector<std::string> command = {DUGOUT_PEAK_MEMORY, report_tool::binary()};
      command.insert(command.end(), args.begin(), args.end());
      const report_tool::Run run = report_tool::run_program(command);
      ASSERT_EQ(run.status, 0) << args[0] << ": " << run.err;
      peak[k] = std::max(peak[k], std::stol(run.out));
    }
    EXPECT_GT(std::filesystem::file_size("league.backup"), games[k] * 2 * 16 * 40u);
  }
  // A few blocks a thread and the allocator's rounding may differ by a MB
  // or two between runs; the league's lines held whole would take some
  // 26 MB at 6,000 games, and their CSV alone 5 MB.
  EXPECT_LT(peak[1] - peak[0], 3 * 1024) << "peak memory " << peak[0] << " KiB at 20 games, " << peak[1] << " KiB at 6,000";
}

// Threads that read a league the kernel no longer holds in its cache (as
// after a restart) ask for its bytes ahead of their reads: the lines are
// those of one thread all the same.
TEST(ReportToolGamesStream, ALeagueOutOfTheCacheReadsAsOneThreadReadsIt) {
  ScratchDir folder;
  report_tool::write_long_league(600);
  auto games = [](const char* threads, std::string& out) {
    for (const char* file : {"team00.sta", "team01.sta"}) {
      const int fd = ::open(file, O_RDONLY);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(::fsync(fd), 0);
      ASSERT_EQ(::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED), 0);
      ::close(fd);
    }
    const report_tool::Run run = report_tool::run_program(
        {"/bin/sh", "-c", "DUGOUT_THREADS=$0 exec \"$1\" games --format csv", threads, report_tool::binary()});
    ASSERT_EQ(run.status, 0) << run.err;
    out = run.out;
  };
  std::string one, four;
  ASSERT_NO_FATAL_FAILURE(games("1", one));
  ASSERT_NO_FATAL_FAILURE(games("4", four));
  EXPECT_GT(one.size(), 600 * 2 * 16 * 40u);
  EXPECT_EQ(four, one);
}

// A report that streams and meets a full disk stops there and says so.
TEST_F(ReportToolGames, AFullOutputIsAFailure) {
  for (const char* format : {"csv", "text", "json"}) {
    const auto run = report_tool::run_program(
        {"/bin/sh", "-c", std::string("exec \"$0\" games -f ") + format + " > /dev/full", report_tool::binary()});
    EXPECT_EQ(run.status, 1) << format;
    EXPECT_EQ(run.err, "dugout-report: cannot write the report to standard output\n") << format;
  }
}

}  // namespace
}  // namespace dugout

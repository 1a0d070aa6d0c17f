// A named pipe where the program expects one of its files. Opening a pipe
// waits for the other end, which nobody holds: the program must refuse it
// as a file it cannot open, with its message and status 1, not hang.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <ostream>
#include <string>

#include "e2e/report_tool_fixture.h"
#include "support/league_files.h"
#include "support/child_process.h"
#include "support/scratch_dir.h"

namespace dugout {

namespace {

struct PipeCase {
  const char* what;
  const char* pipe;     // the file that is a named pipe
  const char* keys;     // typed after the title key
  const char* message;  // on standard error
};

const PipeCase kCases[] = {
    {"the index at start-up", "index.sta", "5\ny\n", "Can't open index file"},
    {"the working copy at start-up", "tempd.sta", "5\ny\n", "Can't open tempd file"},
    {"a team's data file, listed", "team00.sta", "2\n3\ncubs\n", "Can't open data file for read.\n"},
    {"the free slot's file of a new team", "team01.sta", "1\n1\n5\n7\n93\nreds\ny\n", "Can't open data file.\n"},
};

void PrintTo(const PipeCase& c, std::ostream* out) { *out << c.what; }

class HostilePipe : public ::testing::TestWithParam<PipeCase> {};

TEST_P(HostilePipe, IsRefusedAsAFileThatCannotBeOpened) {
  const PipeCase& c = GetParam();
  ScratchDir dir;
  league_files::write_index(dir.file("index.sta"), {"CUBS"});
  league_files::write_team_file(dir.file("team00.sta"), {league_files::make_record("5/1/93")});
  write_file(dir.file("tempd.sta"), "");
  std::remove(dir.file(c.pipe).c_str());
  ASSERT_EQ(::mkfifo(dir.file(c.pipe).c_str(), 0600), 0);

  ChildResult run = run_piped(dir.path(), {}, std::string(" ") + c.keys, 5000);
  EXPECT_EQ(run.status, 1) << c.what << " (-1: still waiting after 5 s)";
  EXPECT_NE(run.err.find(c.message), std::string::npos) << c.what << ": " << run.err;
}

INSTANTIATE_TEST_SUITE_P(Files, HostilePipe, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<PipeCase>& param_info) {
                           std::string test_name = param_info.param.what;
                           for (char& ch : test_name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return test_name;
                         });

TEST(HostilePipeReport, TheReportToolNamesAPipeInsteadOfWaitingOnIt) {
  ScratchDir dir;
  league_files::write_index(dir.file("index.sta"), {"CUBS"});
  ASSERT_EQ(::mkfifo(dir.file("team00.sta").c_str(), 0600), 0);
  const auto run = report_tool::run_program({report_tool::binary(), "teams"}, "", std::chrono::seconds(5));
  EXPECT_EQ(run.status, 1) << "128 + 9: killed after waiting 5 s";
  EXPECT_EQ(run.err, "dugout-report: cannot read team00.sta (team \"CUBS\"): it is not a plain file\n");
}

}  // namespace

}  // namespace dugout

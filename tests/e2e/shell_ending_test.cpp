// Every way the real program ends besides Quit: the input running out, the
// terminal hanging up, a signal; and the command-line options.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/pty_session.h"
#include "support/scratch_dir.h"

namespace dugout {

namespace {

const std::string kFarewell = std::string(30, '\n') + std::string(30, ' ') + "Exiting Program !" + std::string(13, '\n');

struct PipedCase {
  std::string name;
  std::string input;
  std::string out;  // all of standard output
};

class ShellPipedInput : public ::testing::TestWithParam<PipedCase> {};

// Without a terminal nothing of the screen is written: standard output
// carries the farewell alone, and input that stops anywhere ends the run.
TEST_P(ShellPipedInput, EndsCleanlyWithOnlyTheFarewellOnStandardOutput) {
  ScratchDir dir;
  ChildResult r = run_piped(dir.path(), {}, GetParam().input);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, GetParam().out);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(read_file(dir.file("index.sta")), "");
  EXPECT_EQ(read_file(dir.file("tempd.sta")), "");
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ShellPipedInput,
    ::testing::Values(PipedCase{"Nothing", "", ""}, PipedCase{"OnlyTheTitleKey", " ", ""},
                      PipedCase{"InTheMainMenu", " 9\n", ""}, PipedCase{"LineWithoutEnd", " 1", ""},
                      PipedCase{"InTheUpdateMenu", " 1\n", ""}, PipedCase{"AtTheQuitQuestion", " 5\n", ""},
                      PipedCase{"QuitDeclined", " 5\nn\n", ""}, PipedCase{"QuitConfirmed", " 5\ny\n", kFarewell},
                      PipedCase{"QuitAfterTheDeleteMenu", "x4\n3\n5\nY\n", kFarewell}),
    [](const auto& param_info) { return param_info.param.name; });

TEST(ShellEnding, StandardInputFromDevNullEndsAtTheTitle) {
  ScratchDir dir;
  // timeout(1) bounds the run should the program wait for input forever.
  std::string command =
      std::string("cd '") + dir.path() + "' && timeout 10 '" + DUGOUT_BINARY + "' </dev/null >out 2>err";
  int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(read_file(dir.file("out")), "");
  EXPECT_EQ(read_file(dir.file("err")), "");
}

TEST(ShellEnding, TerminalHangUpEndsTheProgram) {
  ScratchDir dir;
  PtySession s = start_dugout(dir.path());
  s.hang_up();
  // Whether the kernel's SIGHUP or the read of the closed terminal comes
  // first, the end is the hang-up's.
  const int status = s.wait_exit();
  EXPECT_EQ(status, 128 + SIGHUP);

  // dugout(1) says so, and does not count a closed terminal among the
  // ends with status 0.
  const std::string page = read_file(std::string(DUGOUT_SOURCE_DIR) + "/doc/dugout.1");
  const std::size_t exit_status = page.find(".SH EXIT STATUS");
  ASSERT_NE(exit_status, std::string::npos);
  const std::string section = page.substr(exit_status, page.find(".SH", exit_status + 1) - exit_status);
  EXPECT_NE(section.find(std::to_string(status) + " when the terminal is closed"), std::string::npos) << section;
  const std::string status_zero = section.substr(0, section.find(".B 1\n"));
  EXPECT_EQ(status_zero.find("terminal at"), std::string::npos) << status_zero;
}

class ShellSignal : public ::testing::TestWithParam<int> {};

TEST_P(ShellSignal, EndsWithItsStatusAndTheTerminalPutBack) {
  ScratchDir dir;
  PtySession s = start_dugout(dir.path());
  s.send("1\r");
  ASSERT_TRUE(s.wait_for_text("Update Menu")) << s.screen_text();
  s.kill(GetParam());
  EXPECT_EQ(s.wait_exit(), 128 + GetParam());
  EXPECT_FALSE(s.alternate_screen());
  EXPECT_TRUE(s.cursor_visible());
}

INSTANTIATE_TEST_SUITE_P(Signals, ShellSignal, ::testing::Values(SIGINT, SIGTERM, SIGHUP),
                         [](const auto& param_info) { return std::string(sigabbrev_np(param_info.param)); });

TEST(ShellOptions, HelpAnswersOnStandardOutputWithStatusZero) {
  ScratchDir dir;
  ChildResult r = run_piped(dir.path(), {"--help"}, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind("Usage: dugout", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("--help"), std::string::npos);
  EXPECT_NE(r.out.find("--version"), std::string::npos);
  EXPECT_EQ(r.err, "");
  EXPECT_FALSE(file_exists(dir.file("index.sta"))) << "an option answers without touching the league";
}

TEST(ShellOptions, VersionAnswersOneLineWithStatusZero) {
  ScratchDir dir;
  ChildResult r = run_piped(dir.path(), {"--version"}, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_TRUE(std::regex_match(r.out, std::regex("dugout [0-9]+\\.[0-9]+\\.[0-9]+\n"))) << r.out;
  EXPECT_EQ(r.err, "");
  EXPECT_FALSE(file_exists(dir.file("index.sta")));
}

TEST(ShellOptions, UnknownOptionIsAUsageErrorOnStandardError) {
  ScratchDir dir;
  ChildResult r = run_piped(dir.path(), {"--bogus"}, "");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("--bogus"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("--help"), std::string::npos) << r.err;
  EXPECT_FALSE(file_exists(dir.file("index.sta")));
  // What the user typed is shown as text, never as a terminal control.
  r = run_piped(dir.path(), {"--x\x1b[2J"}, "");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("--x\\x1B[2J"), std::string::npos) << r.err;
}

// -C names the league's folder: its files are made there, and the folder the
// program was started in is left alone.
TEST(ShellOptions, FolderOptionPutsTheLeagueInThatFolder) {
  using Args = std::vector<std::string>;
  const std::function<Args(const std::string&)> forms[] = {
      [](const std::string& f) { return Args{"-C", f}; },
      [](const std::string& f) { return Args{"--folder", f}; },
      [](const std::string& f) { return Args{"-C" + f}; },
      [](const std::string& f) { return Args{"--folder=" + f}; },
  };
  for (const auto& form : forms) {
    ScratchDir dir;
    const std::string league = dir.file("my league");
    std::filesystem::create_directory(league);
    const Args args = form(league);
    ChildResult r = run_piped(dir.path(), args, " 5\ny\n");
    EXPECT_EQ(r.status, 0) << args.front() << ": " << r.err;
    EXPECT_TRUE(file_exists(league + "/index.sta")) << args.front();
    EXPECT_TRUE(file_exists(league + "/tempd.sta")) << args.front();
    EXPECT_FALSE(file_exists(dir.file("index.sta"))) << args.front();
  }
}

struct FolderErrorCase {
  std::vector<std::string> args;
  int status;
  std::string err_has;
};

TEST(ShellOptions, FolderOptionErrorsTouchNothing) {
  const FolderErrorCase cases[] = {
      {{"-C"}, 2, "needs a folder"},
      {{"--folder="}, 2, "needs a folder"},
      {{"-C", "no such folder"}, 1, "cannot open the league folder 'no such folder'"},
      {{"-C", "no\x1b[2Jfolder"}, 1, "cannot open the league folder 'no\\x1B[2Jfolder'"},
  };
  for (const FolderErrorCase& c : cases) {
    ScratchDir dir;
    ChildResult r = run_piped(dir.path(), c.args, "");
    EXPECT_EQ(r.status, c.status) << c.args.back();
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.err_has), std::string::npos) << r.err;
    EXPECT_FALSE(file_exists(dir.file("index.sta")));
  }
}

}  // namespace

}  // namespace dugout

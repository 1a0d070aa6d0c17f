// The options the four programs share, given every way to each real
// program: the league's folder in four forms, "--" before the other words,
// and the mistakes that are a usage error in all four.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "e2e/import_fixture.h"
#include "support/child_process.h"

namespace dugout {
namespace {

namespace lf = league_files;
using Args = std::vector<std::string>;

// One program, what it is given after its options, and what shows that it
// worked in `league` and nowhere else.
struct Program {
  const char* name;
  // Kept apart from the options because the tests place them differently: after "--" in the folder
  // test, before the options in the mistakes test.
  Args operands;
  std::string input;
  // Runs after the program has ended. It gets the league's path and the captured result, so a
  // program is judged either by the files it left or by what it printed.
  std::function<void(const std::string& league, const ChildResult&)> check;
};

// The programs are looked up by name in the directory that holds DUGOUT_BINARY, so all four must
// be built side by side.
std::string tool(const char* name) { return (std::filesystem::path(DUGOUT_BINARY).parent_path() / name).string(); }

std::vector<Program> programs() {
  return {
      {"dugout", {}, " 5\ny\n",
       [](const std::string& league, const ChildResult&) { EXPECT_TRUE(file_exists(league + "/tempd.sta")); }},
      {"dugout-report", {"teams"}, "",
       [](const std::string&, const ChildResult& r) { EXPECT_NE(r.out.find("BRAVES"), std::string::npos) << r.out; }},
      {"dugout-import", {"in.csv"}, "",
       [](const std::string& league, const ChildResult&) {
         // BRAVES already holds slot 0 of the index, so the team new to the league lands in slot
         // 1.
         EXPECT_EQ(lf::parse_index(read_file(league + "/index.sta"))[1], "LIONS");
       }},
      {"dugout-edit", {"rename-team", "braves", "lions"}, "",
       [](const std::string& league, const ChildResult&) {
         // A rename keeps the team's slot: LIONS replaces BRAVES at 0 instead of being added after
         // it.
         EXPECT_EQ(lf::parse_index(read_file(league + "/index.sta"))[0], "LIONS");
       }},
  };
}

// A league of one team in a folder below the working one, and an input
// for the import in the working one.
std::string make_league(const ScratchDir& dir) {
  // The space in the name shows that each form carries the path whole, as part of one argument.
  const std::string league = dir.file("the league");
  std::filesystem::create_directory(league);
  lf::write_index(league + "/index.sta", {"BRAVES"});
  write_file(league + "/team00.sta", "");
  // A relative path, so the file lands in the test's working directory, outside the league. The
  // import must therefore find its operand from where it was started, not from the folder given by
  // -C.
  write_file("in.csv", std::string(import_test::kHeader) + import_test::line("5/7/93", "Lions", "Gant", "LF", {1, 3}));
  return league;
}

TEST(SharedOptions, EveryProgramTakesTheFolderInEachForm) {
  const std::function<Args(const std::string&)> forms[] = {
      [](const std::string& f) { return Args{"-C", f}; },
      [](const std::string& f) { return Args{"-C" + f}; },
      [](const std::string& f) { return Args{"--folder", f}; },
      [](const std::string& f) { return Args{"--folder=" + f}; },
  };
  for (const Program& program : programs()) {
    for (const auto& form : forms) {
      // A new folder for each run, because the import and the rename change the league and the
      // next form must start from BRAVES alone.
      ScratchDir dir;
      const std::string league = make_league(dir);
      Args args = form(league);
      // Every word after "--" is the program's, not an option.
      args.push_back("--");
      args.insert(args.end(), program.operands.begin(), program.operands.end());
      const ChildResult r = run_piped(dir.path(), args, program.input, 10000, tool(program.name));
      SCOPED_TRACE(std::string(program.name) + " " + args.front());
      EXPECT_EQ(r.status, 0) << r.err;
      program.check(league, r);
      // The folder the program was started in must gain no league files, which it would if the
      // option were accepted but not followed.
      EXPECT_FALSE(file_exists(dir.file("index.sta")));
      EXPECT_FALSE(file_exists(dir.file("tempd.sta")));
    }
  }
}

TEST(SharedOptions, TheSameMistakesAreAUsageErrorInEveryProgram) {
  struct Mistake {
    Args args;
    const char* words;
  };
  // The two --help rows differ only in order: an unknown option is an error even when --help comes
  // before it.
  const Mistake mistakes[] = {
      {{"-C", ""}, "the option -C needs a folder, not an empty one"},
      {{"--folder="}, "the option --folder needs a folder, not an empty one"},
      {{"--folder", ""}, "the option --folder needs a folder, not an empty one"},
      {{"-C"}, "the option -C needs a folder"},
      {{"--help", "--bogus"}, "unknown option '--bogus'"},
      {{"--bogus", "--help"}, "unknown option '--bogus'"},
      {{"--version=1"}, "the option --version takes no value"},
  };
  for (const Program& program : programs()) {
    for (const Mistake& mistake : mistakes) {
      ScratchDir dir;
      const std::string league = make_league(dir);
      const auto before = report_tool::folder_bytes(dir.path());
      const auto league_before = report_tool::folder_bytes(league);
      Args args = mistake.args;
      // The operands go in front so that a lone "-C" stays the last word. With "teams" after it,
      // that word would be taken as the folder and nothing would be missing.
      args.insert(args.begin(), program.operands.begin(), program.operands.end());
      const ChildResult r = run_piped(dir.path(), args, program.input, 10000, tool(program.name));
      SCOPED_TRACE(std::string(program.name) + " " + ::testing::PrintToString(args));
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, std::string(program.name) + ": " + mistake.words + "\nTry '" + program.name + " --help'.\n");
      EXPECT_EQ(report_tool::folder_bytes(dir.path()), before) << "a usage error changes nothing";
      EXPECT_EQ(report_tool::folder_bytes(league), league_before);
    }
  }
}

TEST(SharedOptions, EveryProgramShowsTheOneVersion) {
  for (const Program& program : programs()) {
    ScratchDir dir;
    const ChildResult r = run_piped(dir.path(), {"--version"}, "", 10000, tool(program.name));
    EXPECT_EQ(r.status, 0) << program.name;
    // DUGOUT_VERSION must be a string literal, since it is joined to its neighbours at compile
    // time.
    EXPECT_EQ(r.out, std::string(program.name) + " " DUGOUT_VERSION "\n");
  }
}

}  // namespace
}  // namespace dugout

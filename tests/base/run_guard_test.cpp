// The one top-level handler of the programs: what a failure thrown
// from below becomes, in one voice, and what a run that ends well keeps.
#include "base/run_guard.h"

#include <gtest/gtest.h>

#include <new>
#include <string>
#include <type_traits>

#include "base/fatal.h"

namespace dugout {
namespace {

// Runs work under run_guarded and checks three things: the status returned, the text left in the
// caller's err string, and whether the guard's undo callback ran. The first test sends a table of
// failures through it; the second lets the work return normally. The last looks at FatalError
// alone, whose stored text the handler turns into the printed line.
TEST(RunGuard, AFailureBecomesOneLineInOneVoice) {
  struct Case {
    const char* what;
    std::function<int()> work;
    std::string_view program;
    std::string outcome;
    std::string line;
  };
  const Case cases[] = {
      {"an interactive text stands as it is", [] { fail("Can't open index file.\n"); return 0; }, "", "",
       "Can't open index file.\n"},
      {"a tool's message, named", [] { fail("cannot read index.sta: Is a directory"); return 0; }, "dugout-report", "",
       "dugout-report: cannot read index.sta: Is a directory\n"},
      {"what became of the league follows", [] { fail("cannot open x.csv"); return 0; }, "dugout-import",
       "; nothing was changed", "dugout-import: cannot open x.csv; nothing was changed\n"},
      {"outside bytes shown as text", [] { fail("cannot open a\x1B[2Jb\xFF"); return 0; }, "dugout-import", "",
       "dugout-import: cannot open a\\x1B[2Jb\\xFF\n"},
      {"memory running out", [] { throw std::bad_alloc(); return 0; }, "dugout-report", "",
       "dugout-report: out of memory\n"},
      {"a tool names the file and the cause",
       [] {
         // With a program name set, the second text is printed behind that name and the
         // interactive wording is dropped.
         fail_on("Can't write data file.\n", "cannot write team03.sta.tmp: No space left on device");
         return 0;
       },
       "dugout-import", "; nothing was changed",
       "dugout-import: cannot write team03.sta.tmp: No space left on device; nothing was changed\n"},
      {"the interactive program keeps its line",
       [] {
         // The same kind of call with an empty program name: the first text is printed and the
         // file name and cause stay out.
         fail_on("Can't write data file.\n", "cannot write team03.sta.tmp");
         return 0;
       },
       "", "", "Can't write data file.\n"},
      {"a failure that says what became of the league",
       [] {
         // The third text takes the place of the guard's own outcome, so "; nothing was changed"
         // must not appear as well.
         throw FatalError("Can't write data file.", "cannot rename team03.sta.tmp", "; the league is as it was");
         return 0;
       },
       "dugout-import", "; nothing was changed", "dugout-import: cannot rename team03.sta.tmp; the league is as it was\n"},
  };
  for (const Case& c : cases) {
    std::string err = "earlier warning\n";
    bool undone = false;
    // The callback sees err by reference, so it can check the order: at this moment err may hold
    // only what was there before the run.
    RunGuard guard{c.program, [&] {
                     undone = true;
                     EXPECT_EQ(err, "earlier warning\n") << "undone before the line is written";
                   },
                   c.outcome.empty() ? std::function<std::string()>() : [&] { return c.outcome; }};
    // A case without an outcome passes an empty std::function, so run_guarded must test it before
    // calling.
    EXPECT_EQ(run_guarded(guard, err, c.work), kRunFailed) << c.what;
    EXPECT_TRUE(undone) << c.what;
    // The failure line is appended; replacing err would lose the earlier warning.
    EXPECT_EQ(err, "earlier warning\n" + c.line) << c.what;
  }
}

TEST(RunGuard, ARunThatEndsKeepsItsStatusAndItsMessages) {
  std::string err;
  bool undone = false;
  const RunGuard guard{"dugout-report", [&] { undone = true; }, {}};
  // The work's own status 2 must come through unchanged, with nothing added to err after the
  // work's warning.
  EXPECT_EQ(run_guarded(guard, err, [&] {
              err += "a warning\n";
              return 2;
            }),
            2);
  EXPECT_FALSE(undone);
  EXPECT_EQ(err, "a warning\n");
}

TEST(FatalError, CarriesItsMessageWithoutTheLineEnd) {
  // Only the line end is dropped. The handler can then add a program name, an outcome and one line
  // end without breaking the line in two.
  EXPECT_STREQ(FatalError("Can't write data file.\n").what(), "Can't write data file.");
  EXPECT_STREQ(FatalError("no line end").what(), "no line end");
  EXPECT_TRUE((std::is_base_of_v<std::exception, FatalError>));
}

}  // namespace
}  // namespace dugout

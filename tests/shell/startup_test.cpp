/*
 * Runs the whole program on scripted keys in a scratch folder seeded with left-over files, then
 * looks at which of them are still there once it has quit.
 */
#include "shell/startup.h"

#include <gtest/gtest.h>

#include <memory>

#include "console/console.h"
#include "model/globals.h"
#include "support/scratch_dir.h"

namespace dugout {

namespace {

int run_with_keys(const std::string& keys) {
  reset_globals();
  console_init(std::make_unique<ScriptedTerminal>(keys));
  return run_dugout();
}

TEST(Startup, RemovesOnlyTheTemporariesOfTheLeaguesOwnSaves) {
  ScratchDir league;
  write_file("team03.sta", "");
  write_file("team03.sta.tmp", "a save killed before its rename");
  write_file("index.sta.tmp", "x");
  write_file("team07.bad.tmp", "x");
  // Ends in .tmp but is not named after a league file, so it must outlive the run unchanged.
  write_file("notes.tmp", "the user's own");
  ASSERT_EQ(run_with_keys("x5\ny\n"), 0);  // title key, Quit, yes
  EXPECT_FALSE(file_exists("team03.sta.tmp"));
  EXPECT_FALSE(file_exists("index.sta.tmp"));
  EXPECT_FALSE(file_exists("team07.bad.tmp"));
  EXPECT_TRUE(file_exists("team03.sta"));
  EXPECT_EQ(read_file("notes.tmp"), "the user's own");
}

}  // namespace

}  // namespace dugout

// A scratch work folder for one power-cut test: the league the run is
// recorded in, strace's output, and the folders the crash states are
// started in, all removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "powercut/scenarios.h"
#include "support/external_program.h"
#include "support/scratch_dir.h"

namespace dugout::powercut {

class PowerCutFixture {
 protected:
  // The sampling of the run (its seed printed with the command that
  // replays it); the long run works on longer team files.
  void set_up() {
    sampling_ = sampling_from_environment();
    extra_games_ = std::getenv("DUGOUT_POWERCUT_SAMPLES") ? kLongRunExtraGames : kExtraGames;
  }

  std::string folder(const std::string& name) const { return work_.file(name); }

  // The scenario's run recorded on its league, its result checked
  // against the change the test expects of it.
  RecordedRun recorded(const Scenario& scenario) {
    TestLeague league = league_of(scenario.teams, extra_games_);
    std::filesystem::create_directory(folder("league"));
    if (!league.empty()) write_league(folder("league"), league);
    for (const auto& [name, bytes] : scenario.files_before) write_file(folder("league") + "/" + name, bytes);
    if (!scenario.cubs_tail.empty()) {
      const std::string cubs_file = folder("league") + "/" + lf::team_file_name(2);
      write_file(cubs_file, read_file(cubs_file) + scenario.cubs_tail);
    }
    std::vector<std::string> command = {DUGOUT_BINARY};
    if (!scenario.tool.empty()) {
      command = scenario.tool;
      command[0] = (std::filesystem::path(DUGOUT_BINARY).parent_path() / command[0]).string();
    }
    RecordedRun run = record_run(folder("league"), command, scenario.input, folder("trace"), scenario.faults);
    scenario.change(league);
    EXPECT_EQ(run.status, scenario.status) << run.errors;
    if (scenario.status == 0) EXPECT_EQ(run.errors, "");
    else
      EXPECT_TRUE(run.errors.ends_with("; nothing was changed\n") ||
                  run.errors.ends_with("; what the import had changed is undone, the league is as it was\n"))
          << run.errors;
    EXPECT_EQ(league_differs(run.after, league), "") << "the run did not make the change the scenario is about";
    for (const auto& [name, bytes] : scenario.kept_files) {
      const auto kept = run.after.find(name);
      EXPECT_TRUE(kept != run.after.end() && kept->second == bytes) << name << " is not as the run must leave it";
    }
    return run;
  }

  // 12 more games: 71 KB per team file, two 64 KiB writes per save; the
  // long run 40 more, 202 KB, four writes.
  static constexpr int kExtraGames = 12;
  static constexpr int kLongRunExtraGames = 40;

  ScratchDir work_;
  Sampling sampling_;
  int extra_games_ = kExtraGames;
};

#define POWERCUT_NEEDS_STRACE() \
  NEEDS_PROGRAM("strace", "strace");  \
  set_up()

}  // namespace dugout::powercut

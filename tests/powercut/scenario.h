// One power-cut scenario end to end: a league written with the tests' own
// writer, a run of the real program recorded on it, its crash states built
// and each one checked after a start-up.
#pragma once

#include <string>
#include <vector>

#include "powercut/league_check.h"
#include "powercut/recorder.h"
#include "support/league_files.h"

namespace dugout::powercut {

namespace lf = league_files;

struct TeamGames {
  std::string team;
  std::vector<lf::Record> games;
};
using TestLeague = std::vector<TeamGames>;  // in slot order

void write_league(const std::string& folder, const TestLeague& league);
// "" when the folder's index and data files are exactly `league`, record for record.
std::string league_differs(const FolderImage& image, const TestLeague& league);

// How many states per cut point: DUGOUT_POWERCUT_SAMPLES random subsets
// (default 6), seeded by the test's seed (DUGOUT_TEST_SEED replays one).
Sampling sampling_from_environment();
// Checks at a time.
inline constexpr int kCheckWorkers = 4;

struct ScenarioResult {
  RecordedRun run;
  std::vector<FileOp> ops;  // the ops the states were built from
  CrashStates states;
  Expectation expected;
  std::vector<Fault> faults;
};

// Builds and checks the crash states of `ops` (the recording's own, or an
// edited copy) from `run.before`.
ScenarioResult check_ops(RecordedRun run, const std::vector<FileOp>& ops, const Sampling& sampling,
                         const std::string& work);

// The calls around the cut of a fault and what the checker found, for a
// failure message.
std::string explain(const ScenarioResult& result, const Fault& fault);

// One line of figures for the test log; with DUGOUT_POWERCUT_VERBOSE set,
// every op and every distinct state too.
void print_figures(const std::string& scenario, const ScenarioResult& result, double seconds);

}  // namespace dugout::powercut

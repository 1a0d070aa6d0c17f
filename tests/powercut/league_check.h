// What a league must be after a power cut and the start-up that follows it.
// The league is read with the tests' own reader of the file layouts, by
// team name: a team is its slot in the index and the bytes of that slot's
// data file, or absent. Each team must be as it was before the run or as
// the run left it, and only as the run left it once the run had made that
// durable (its index entry and its data file flushed, names and bytes).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "powercut/crash_model.h"

namespace dugout::powercut {

struct TeamVersion {
  int slot = -1;  // -1: not in the league
  std::string bytes;
  bool operator==(const TeamVersion&) const = default;
};
using LeagueView = std::map<std::string, TeamVersion>;

// The teams the index names, each with its slot's data file (bytes of a
// missing file are empty); none without an index or with an empty one.
// Throws on an index of another size.
LeagueView league_view(const FolderImage& image);

struct Expectation {
  LeagueView before, after;
  std::map<std::string, std::size_t> finished_from;  // the cut from which only `after` holds
  // Files besides the league's own that the run left on purpose (a kept
  // damaged tail): each as the run left it, or missing before the cut from
  // which it is durable.
  FolderImage kept_files;
  std::map<std::string, std::size_t> kept_from;
  // Of those, the ones the folder held before the run (a file of our own
  // the run replaces, as the games file): each may also stand as it was
  // until its new bytes are durable.
  FolderImage kept_before = {};
  // The cut after the run's last op: the program had ended, and so all it
  // did must be on disk (kNever: no such cut is checked).
  std::size_t run_end = kNever;
};

// Before and after from the folders on both sides of a run; each changed
// team is finished once the index (when its slot changed) and the data file
// of its slot after the run are durable in the ops, and at the latest when
// the run has ended. Until then a team the run makes may also stand in its
// new slot with an empty file (named before its games are written, as a
// team is made: its games are still as before, absent). A team file may be
// damaged (not whole records) only as it was before the run.
Expectation expect_run(const StartingFolder& before, const FolderImage& after, const std::vector<FileOp>& ops);

// The folder after start-up (its exit status and standard error) against
// the expectation at `cut`: "" when the league holds, else what is wrong.
std::string check_league(const FolderImage& started, int status, const std::string& errors,
                         const Expectation& expected, std::size_t cut);

// A crash state the checker turned down, and why.
struct Fault {
  const CrashState* state;
  std::size_t cut;  // the cut whose expectation the league failed
  std::string what;
};

// Lays each state out in a folder of its own under `work`, starts the
// program there with no keys (start-up recovery runs, then the input ends)
// and checks the league against the expectation at each cut the state
// comes from; `workers` states at a time.
std::vector<Fault> check_states(const std::vector<CrashState>& states, const Expectation& expected,
                                const std::string& work, int workers);

}  // namespace dugout::powercut

// The runs the power-cut tests record: each one change made through the
// program's menus, or one import, on a league of five teams (or twenty),
// with the change the test expects of it.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "powercut/folder_image.h"
#include "powercut/scenario.h"

namespace dugout::powercut {

// `teams` teams (ANTS, BEARS, CUBS, DOGS, EELS, ... up to 20), each with
// three stored games and then `extra_games` more (July 1993), which make
// the files span more blocks.
TestLeague league_of(int teams, int extra_games = 0);

struct Scenario {
  const char* name;
  std::string input;  // keys (the first one ends the title page), or a tool's standard input
  std::function<void(TestLeague&)> change;
  // A command-line tool built next to the program, with its arguments;
  // empty for the interactive program.
  std::vector<std::string> tool = {};
  int teams = 5;  // the league it starts from; 0: a folder never used, without even an index
  // Bytes put after the last whole game of CUBS's file before the run, and
  // the files besides the league's own that the run must leave.
  std::string cubs_tail = "";
  FolderImage kept_files = {};
  // Files of our own the folder holds before the run.
  FolderImage files_before = {};
  // strace's faults for the run (a call made to fail), and the exit
  // status the run then ends with: a run that fails must leave the league
  // as it was.
  std::vector<std::string> faults = {};
  int status = 0;
};
void PrintTo(const Scenario& scenario, std::ostream* out);

const std::vector<Scenario>& scenarios();
const Scenario& scenario_named(const std::string& name);

inline constexpr char kHitterSave[] = "hitter save into a team with stored games";
inline constexpr char kTeamDeletion[] = "team deletion in the middle of five teams";
inline constexpr char kFirstOfTwentyDeletion[] = "deletion of the first of twenty teams";
inline constexpr char kImport[] = "an import into two teams and a new one";
inline constexpr char kImportFailingAtTheIndex[] = "an import whose index fails after the new team's file is made";
inline constexpr char kImportFailingAtAFlush[] = "an import whose new files cannot be flushed";

}  // namespace dugout::powercut

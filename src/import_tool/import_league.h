// The plan of an input against the league of the working directory: each
// team's slot (found in the index, or the first free one, as the team
// dialog gives it), the stored games of each date, and what that forbids:
// a 21st team, a 49th player in a game, and, unless lines are to be added
// or put in place of the stored ones, a second game of a team and date.
#pragma once

#include <string>
#include <vector>

#include "import_tool/import_plan.h"

namespace dugout {

enum class ImportMode {
  kNewGames,  // a team and date that already holds a game is refused
  kAdd,       // lines are added to the stored game, as the Update Menu adds them
  kReplace,   // the stored game becomes exactly the input's lines
};

struct PlanProblem {
  LineRef where;
  std::string column;
  std::string what;
};

// Gives every team of the plan its slot, putting new teams' names into
// team_index (in memory only), and finds the stored records of each
// planned date in the teams' files. team_index must hold the league's
// index. Returns every problem; reading a file that cannot be read ends
// through fail().
// `warnings` gets each line equal to an earlier one of the same player
// and game.
std::vector<PlanProblem> place_in_league(ImportPlan& plan, ImportMode mode, std::vector<PlanProblem>& warnings);

}  // namespace dugout

// The games of an input's game ids put into the league's games: a game id
// the league already holds is that game again (its score added to with
// --add, else made the new lines' own), a game the schedule has for the
// same two teams and date without an id becomes it, and any other is a
// new game, the second of its date for a team that already has one.
#pragma once

#include <vector>

#include "import_tool/game_ids.h"
#include "import_tool/import_league.h"
#include "store/league_schedule.h"

namespace dugout {

// Changes `schedule`; returns the problems (a third game of one date for
// a team, a score past what the file holds), each at the game's first line.
std::vector<IdProblem> merge_id_games(const std::vector<IdGame>& games, ImportMode mode, LeagueSchedule& schedule);

}  // namespace dugout

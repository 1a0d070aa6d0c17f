// The standings of the league from its results: each team's wins, losses
// and ties, winning share, games behind the leader, runs scored and
// allowed, record at home and away, streak and last ten games; one table
// for each group the schedule gives its teams, or one for the league.
#pragma once

#include <optional>
#include <vector>

#include "reports/game_results.h"
#include "reports/plain_table.h"

namespace dugout {

struct TeamStanding {
  int slot = -1;
  int wins = 0, losses = 0, ties = 0;
  long runs_scored = 0, runs_allowed = 0;
  int home_wins = 0, home_losses = 0, away_wins = 0, away_losses = 0;
  std::vector<Outcome> outcomes;  // in the order of the results
};

// Every team of the index (slots 0 to teams - 1), from the games up to
// and on `as_of` (a calendar_day; then a game whose date is no calendar
// day is left out).
std::vector<TeamStanding> team_standings(const LeagueResults& results, int teams, std::optional<long> as_of);

// The tables: TEAM W L T PCT GB RS RA DIFF HOME AWAY STREAK LAST10, each
// ordered by PCT (wins over wins and losses), then W; a team with no
// decision last. Groups in the order the schedule first gives them, the
// teams of none after them.
std::vector<PlainTable> standings_tables(const std::vector<TeamStanding>& standings, const LeagueSchedule& schedule);

}  // namespace dugout

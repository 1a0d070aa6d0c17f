// The league's games as tables: the results (one row per game, played and
// to come) and the schedule in the columns dugout-import --schedule reads,
// so that the games go out and come back in unchanged.
#pragma once

#include <optional>
#include <string>

#include "reports/game_results.h"
#include "reports/plain_table.h"

namespace dugout {

// Which games: one team's or all, and calendar days within a range
// (either end open; a game whose date is no calendar day is then left out).
struct ResultsFilter {
  int slot = -1;
  std::optional<long> from, to;
};

// DATE GAME AWAY AWAY_R HOME HOME_R STATUS, in the order of the results.
PlainTable results_table(const LeagueResults& results, const ResultsFilter& filter);

// The columns of the schedule: DATE GAME AWAY HOME AWAY_R HOME_R STATUS
// GROUP GAME_ID (the id of the lines a game was imported from, so that
// lines imported again find it).
inline constexpr const char* kScheduleColumns[] = {"DATE",   "GAME",   "AWAY",  "HOME",   "AWAY_R",
                                                   "HOME_R", "STATUS", "GROUP", "GAME_ID"};

// The games as stored, with their typed scores only, each in the group of
// its two teams when they have one group.
std::string schedule_csv(const LeagueSchedule& schedule);

}  // namespace dugout

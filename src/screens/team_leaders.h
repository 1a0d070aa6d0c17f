// The current team's season rows sorted by one statistic.
#pragma once

namespace dugout {

void sort_team();
// The leaders of the current team or of the whole league.
enum class LeaderScope { kTeam, kLeague };
void sort_pick(LeaderScope scope);
void sort_hit();
void sort_pit();
void sort_choice();
void sort_data();


}  // namespace dugout

// The current team's season rows sorted by one statistic.
#pragma once

namespace dugout {

void sort_team();
void sort_pick();
void sort_hit();
void sort_pit();
void sort_choice();
void sort_data();


}  // namespace dugout

// The season rows of every team merged and sorted by one statistic.
#pragma once

namespace dugout {

void sort_league();
void sort_hit_league();
void sort_pit_league();
void league_sort();

}  // namespace dugout

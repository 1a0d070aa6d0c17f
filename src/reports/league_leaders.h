// The season rows of every team merged and sorted by one statistic.
#pragma once

namespace dugout {

void sort_league();
void sort_hit_league();
void sort_pit_league();
void league_sort();

// Fills the team page and lteam with the league leaders on `column`: every
// team in slot order up to the first free slot, read by `load_season(slot)`
// (which leaves that team's season totals on the page), packed to pitchers
// for a pitching list (list_kind 1), merged into the carried 50 best.
void merge_league_leaders(int list_kind, int column, void (*load_season)(int slot));

}  // namespace dugout

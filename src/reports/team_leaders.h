// The current team's season rows sorted by one statistic.
#pragma once

namespace dugout {

void sort_team();
void sort_pick();
void sort_hit();
void sort_pit();
void sort_choice();
void sort_data();

// The stat column a stat-menu key chooses for a hitting (0) or pitching (1)
// list: keys 1 to 9, A/a and B/b, the pitching menu adding 11; kNoSort for
// any other key or a pitching column past ERA.
int sort_column_of_key(int key, int list_kind);

}  // namespace dugout

// Sorting the team page in place by one stat column, for the team leaders.
#pragma once

#include "model/globals.h"
#include "reports/list_kind.h"

namespace dugout {

// Number of rows among rows 0 to 49 whose name is not the empty-row mark.
int rows_in_use(const TeamPage& page);

// Leader ordering of rows 0 to rows_in_use() - 1 of the page on `column`;
// rows move whole (name, position and all 16 values).
void sort_page(TeamPage& page, int column);

// The stat column a stat-menu key chooses for a hitting (0) or pitching (1)
// list: keys 1 to 9, A/a and B/b, the pitching menu adding 11; kNoSort for
// any other key or a pitching column past ERA.
int sort_column_of_key(int key, ListKind list_kind);

}  // namespace dugout

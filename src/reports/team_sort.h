// Sorting the team page in place by one stat column, for the team leaders.
#pragma once

namespace dugout {

// Number of rows among rows 0 to 49 whose name is not the empty-row mark.
int rows_in_use();

// Leader ordering of rows 0 to rows_in_use() - 1 of the team page on `column`;
// rows move whole (name, position and all 16 values).
void sort_page(int column);

}  // namespace dugout

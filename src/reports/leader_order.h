// The leader ordering shared by the team and the league lists: a selection
// sort, highest value first (ERA lowest first), in which a tie goes to the
// candidate scanned last. Its exact tie rule decides who is listed, and who
// survives at the 50th place of a league merge, so it is kept as it is
// rather than replaced by a library sort.
#pragma once

#include "model/stat_columns.h"

namespace dugout {

// True when `column` sorts from the lowest value up.
inline bool sorts_lowest_first(int column) { return column == kEra; }

// Sorts rows 0 to count - 1. value(r) is row r's value in the sort column;
// exchange(a, b) swaps two whole rows. A comparison with NaN is false, so a
// NaN never takes a place from a number and the sort still ends.
template <class Value, class Exchange>
void leader_sort(int count, int column, Value value, Exchange exchange) {
  const bool lowest_first = sorts_lowest_first(column);
  for (int p = 0; p < count - 1; ++p) {
    int best = p;
    for (int q = p + 1; q < count; ++q) {
      if (lowest_first ? value(q) <= value(best) : value(q) >= value(best)) best = q;
    }
    if (best != p) exchange(p, best);
  }
}

}  // namespace dugout

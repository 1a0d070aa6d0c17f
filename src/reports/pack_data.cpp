#include "reports/pack_data.h"

#include <cstring>

#include "model/globals.h"
#include "model/name_field.h"
#include "model/stat_columns.h"

namespace dugout {

namespace {

// A pitcher for every pitching report: entered as exactly "P" (a lower-case
// p does not count), or charged an earned run whatever the position.
bool is_pitcher(int r) { return name_eq(position[r], "P") || data[kEarnedRuns][r] != 0.0f; }

void copy_row(int from, int to) {
  std::memcpy(name[to], name[from], kNameSize);
  std::memcpy(position[to], position[from], kNameSize);
  for (int c = 0; c < kStats; ++c) data[c][to] = data[c][from];
}

void empty_row(int r) {
  name_copy(name[r], kEmptyMark);
  name_copy(position[r], kEmptyMark);
  for (int c = 0; c < kStats; ++c) data[c][r] = 0.0f;
}

}  // namespace

void pack_data() {
  int k = 0;
  for (int i = 0; i < kRows; ++i) {
    if (is_pitcher(i)) {
      if (k != i) copy_row(i, k);
      ++k;
    }
    // Blanks a dropped row and the old place of a row that moved up.
    if (i >= k) empty_row(i);
  }
}

}  // namespace dugout

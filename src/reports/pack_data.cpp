#include "reports/pack_data.h"

#include <cstring>

#include "model/globals.h"
#include "model/name_field.h"
#include "model/stat_columns.h"

namespace dugout {

namespace {

bool is_pitcher(int r) { return is_pitcher_line(name_text(position[r]), data[kEarnedRuns][r]); }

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

bool is_pitcher_line(std::string_view position_text, float earned_runs) {
  return position_text == "P" || earned_runs != 0.0f;
}

void pack_data() { keep_page_rows(is_pitcher); }

void keep_page_rows(const std::function<bool(int)>& keep) {
  int k = 0;
  for (int i = 0; i < kRows; ++i) {
    if (keep(i)) {
      if (k != i) copy_row(i, k);
      ++k;
    }
    // Blanks a dropped row and the old place of a row that moved up.
    if (i >= k) empty_row(i);
  }
}

}  // namespace dugout

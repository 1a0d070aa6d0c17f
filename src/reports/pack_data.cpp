/*
 * Narrows a team page in place, in one pass that tests each row, copies the kept ones up and
 * blanks what they leave behind. pack_data only supplies the pitcher test; keep_page_rows does the
 * moving and works with other tests too.
 */
#include "reports/pack_data.h"

#include <cstring>

#include "model/globals.h"
#include "model/name_field.h"
#include "model/stat_columns.h"

namespace dugout {

namespace {

bool is_pitcher(const TeamPage& page, int r) {
  return is_pitcher_line(name_text(page.position[r]), page.data[kEarnedRuns][r]);
}

void copy_row(TeamPage& page, int from, int to) {
  std::memcpy(page.name[to], page.name[from], kNameSize);
  std::memcpy(page.position[to], page.position[from], kNameSize);
  for (int c = 0; c < kStats; ++c) page.data[c][to] = page.data[c][from];
}

void empty_row(TeamPage& page, int r) {
  name_copy(page.name[r], kEmptyMark);
  name_copy(page.position[r], kEmptyMark);
  for (int c = 0; c < kStats; ++c) page.data[c][r] = 0.0f;
}

}  // namespace

bool is_pitcher_line(std::string_view position_text, float earned_runs) {
  return position_text == "P" || earned_runs != 0.0f;
}

void pack_data(TeamPage& page) {
  keep_page_rows(page, [&page](int r) { return is_pitcher(page, r); });
}

void keep_page_rows(TeamPage& page, const std::function<bool(int)>& keep) {
  // k counts the rows kept so far and never passes i, so keep(i) still sees row i as it came in.
  // If only rows 1 and 3 are kept, they land in 0 and 1.
  int k = 0;
  for (int i = 0; i < kRows; ++i) {
    if (keep(i)) {
      if (k != i) copy_row(page, i, k);
      ++k;
    }
    // Blanks a dropped row and the old place of a row that moved up.
    if (i >= k) empty_row(page, i);
  }
}

}  // namespace dugout

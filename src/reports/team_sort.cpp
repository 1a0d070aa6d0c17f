/*
 * Sorts a team page in place by handing leader_sort two callbacks, one reading a row's value and
 * one swapping two rows, and maps menu keys to the column to sort on.
 */
#include "reports/team_sort.h"

#include <cstring>
#include <utility>

#include "model/globals.h"
#include "model/name_field.h"
#include "model/stat_columns.h"
#include "reports/leader_order.h"
#include "reports/report_rows.h"

namespace dugout {

// sort_page takes this count as the end of the rows, so they must be packed from row 0: with rows
// 0, 1 and 3 used, row 3 stays unsorted.
int rows_in_use(const TeamPage& page) {
  int n = 0;
  for (int r = 0; r < kRows; ++r)
    if (!is_empty_row_name(page.name[r])) ++n;
  return n;
}

void sort_page(TeamPage& page, int column) {
  if (column < 0 || column >= kStats) return;
  auto value = [&page, column](int r) { return page.data[column][r]; };
  auto exchange = [&page](int a, int b) {
    char temp_name[kNameSize];
    std::memcpy(temp_name, page.name[a], kNameSize);
    std::memcpy(page.name[a], page.name[b], kNameSize);
    std::memcpy(page.name[b], temp_name, kNameSize);
    std::memcpy(temp_name, page.position[a], kNameSize);
    std::memcpy(page.position[a], page.position[b], kNameSize);
    std::memcpy(page.position[b], temp_name, kNameSize);
    // Values are stored by column, so a row's numbers must be swapped one column at a time to stay
    // with its name.
    for (int c = 0; c < kStats; ++c) std::swap(page.data[c][a], page.data[c][b]);
  };
  leader_sort(rows_in_use(page), column, value, exchange);
}

int sort_column_of_key(int key, ListKind list_kind) {
  // 1 to 9 give columns 0 to 8, A and B the last two hitting columns.
  int column = kNoSort;
  if (key >= '1' && key <= '9') column = key - '1';
  if (key == 'A' || key == 'a') column = kSacrificeFlies;
  if (key == 'B' || key == 'b') column = kAverage;
  // Key 3 gives column 2 for hitting and 2 + 11 = 13 for pitching. An unknown key must skip the
  // addition, or kNoSort could become a real column.
  if (list_kind == kPitchingList && column != kNoSort) {
    column += kEarnedRuns;
    if (column > kEra) column = kNoSort;
  }
  return column;
}

}  // namespace dugout

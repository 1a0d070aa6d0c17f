#include "reports/roster_reports.h"

#include <cstring>

#include "model/globals.h"
#include "model/name_field.h"
#include "model/stat_columns.h"
#include "reports/report_page.h"
#include "reports/report_rows.h"
#include "dialogs/page_loads.h"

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

// flag_box is 1 only while a box score runs; every way out drops it.
struct BoxScoreFlag {
  BoxScoreFlag() { flag_box = 1; }
  ~BoxScoreFlag() { flag_box = 0; }
  BoxScoreFlag(const BoxScoreFlag&) = delete;
  BoxScoreFlag& operator=(const BoxScoreFlag&) = delete;
};

void box_score(int list_kind) {
  flag_list = list_kind;
  flag_league_team = 0;
  BoxScoreFlag box;
  load_data();
  if (team_name[0] == '\0' || enter_date[0] == '\0') return;
  if (list_kind == kPitchingList) pack_data();
  list();
}

void season_list(int list_kind) {
  flag_list = list_kind;
  flag_league_team = 0;
  load_total_data();
  if (team_name[0] == '\0') return;
  if (list_kind == kPitchingList) pack_data();
  list();
}

}  // namespace

void box_score_hitting() { box_score(kHittingList); }
void box_score_pitching() { box_score(kPitchingList); }
void list_hitters() { season_list(kHittingList); }
void list_pitchers() { season_list(kPitchingList); }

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

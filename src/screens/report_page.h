// The one report printer: the team page as paged hitting or pitching reports.
#pragma once

#include "reports/report_rows.h"

namespace dugout {

// How the page is shown: which form, and whose rows.
struct ListLayout {
  ListKind list_kind = kHittingList;  // kHittingList or kPitchingList
  bool league = false;           // the league leaders: a team column, no totals line
  bool box_score = false;        // one game: its date in place of "Totals"
};

void list(const ListLayout& layout);

}  // namespace dugout

/*
 * Lists the current team's hitting or pitching rows as a box score or as season rows. The four
 * public functions only choose the list kind; two helpers load the page, pack it for pitching,
 * then list it.
 */
#include "screens/roster_reports.h"

#include <cstring>

#include "dialogs/page_loads.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "model/stat_columns.h"
#include "reports/pack_data.h"
#include "screens/report_page.h"
#include "reports/report_rows.h"

namespace dugout {

namespace {

void box_score(ListKind list_kind) {
  load_data();
  // Tested after the load; a box score needs a date as well as a team, or nothing is listed.
  if (context.team_name[0] == '\0' || context.enter_date[0] == '\0') return;
  if (list_kind == kPitchingList) pack_data(current_page);
  list({list_kind, false, true});
}

void season_list(ListKind list_kind) {
  load_total_data();
  if (context.team_name[0] == '\0') return;
  if (list_kind == kPitchingList) pack_data(current_page);
  list({list_kind, false, false});
}

}  // namespace

void box_score_hitting() { box_score(kHittingList); }
void box_score_pitching() { box_score(kPitchingList); }
void list_hitters() { season_list(kHittingList); }
void list_pitchers() { season_list(kPitchingList); }

}  // namespace dugout

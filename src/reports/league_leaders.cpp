#include "reports/league_leaders.h"

#include "console/console.h"
#include "dialogs/idioms.h"
#include "dialogs/page_loads.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "model/stat_columns.h"
#include "reports/league_merge.h"
#include "reports/report_page.h"
#include "reports/report_rows.h"
#include "reports/roster_reports.h"
#include "reports/team_leaders.h"

namespace dugout {

namespace {

void league_leaders(int list_kind) {
  flag_list = list_kind;
  sort_choice();
  if (flag_sort == kNoSort) return;
  league_sort();
  list({list_kind, true, false});
}

}  // namespace

void sort_league() { sort_pick(LeaderScope::kLeague); }

void sort_hit_league() { league_leaders(kHittingList); }
void sort_pit_league() { league_leaders(kPitchingList); }

void league_sort() {
  clear_scr();
  textattr(kNoticeAttr);
  gotoxy(30, 12);
  cputs("WORKING !");
  // Reading every team takes a while: the message must be on the terminal
  // now, not with the next key wait.
  console_show();

  merge_league_leaders(flag_list, flag_sort, [](int slot) {
    name_copy(team_name, name_text(team_index[slot]));
    load_total_data();
  });
  team_name[0] = '\0';
}

}  // namespace dugout

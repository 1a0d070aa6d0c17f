#include "screens/league_leaders.h"

#include <memory>

#include "base/league_files.h"
#include "console/console.h"
#include "dialogs/damage_notice.h"
#include "dialogs/idioms.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "model/stat_columns.h"
#include "reports/league_merge.h"
#include "screens/report_page.h"
#include "reports/report_rows.h"
#include "screens/roster_reports.h"
#include "screens/team_leaders.h"
#include "store/index.h"
#include "store/league_fold.h"
#include "store/totals.h"

namespace dugout {

namespace {

void league_leaders(ListKind list_kind) {
  flags.flag_list = list_kind;
  sort_choice();
  if (flags.flag_sort == kNoSort) return;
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

  // Each team's file is the one the season list of its name reads: the
  // first slot that holds the name.
  int teams = 0;
  while (teams < kSlots && context.team_index[teams][0] != '\0') ++teams;
  auto seasons = std::make_unique<LeagueSeasons>();
  fold_league(teams, [](int slot, SeasonFolder& folder, SeasonTotals& totals) {
    fold_season_totals(team_slot(context.team_index[slot]), folder, totals);
  }, *seasons);
  // What a damaged file's end did to the list is told team by team, in
  // slot order, as the season lists tell it.
  for (int slot = 0; slot < teams; ++slot) {
    const std::size_t tail_size = seasons->season(slot).stray_bytes;
    if (tail_size > 0) show_damaged_tail(data_file_name(team_slot(context.team_index[slot])), tail_size, "");
  }
  merge_league_leaders(list_kind_of(flags.flag_list), flags.flag_sort, *seasons, current_page);
  context.team_name[0] = '\0';
}

}  // namespace dugout

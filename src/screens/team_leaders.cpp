/*
 * Asks for hitting or pitching and then for a statistic, and lists the current team's season rows
 * sorted by it; the league scope is handed on to the league functions. The steps share their
 * choices through flags: team_leaders stores the list kind, sort_choice reads it to pick the menu
 * and stores the sort column, and sort_data reads both. They must therefore run in that order.
 */
#include "screens/team_leaders.h"

#include "console/console.h"
#include "dialogs/idioms.h"
#include "dialogs/page_loads.h"
#include "model/globals.h"
#include "model/stat_columns.h"
#include "reports/pack_data.h"
#include "reports/report_rows.h"
#include "reports/team_sort.h"
#include "screens/league_leaders.h"
#include "screens/report_page.h"
#include "screens/roster_reports.h"

namespace dugout {

namespace {

// The two menus are written line after line into a box exactly as wide as a
// line, so each fills one box row. Lines 2 and 3 of the first end in a blank
// where the others have a border, and "sort" there is lower case, as the
// screen shows them.
constexpr char kPickLines[6][35] = {
    "|                             |",
    "| 1) Sort By Hitting.          ",
    "| 2) sort By Pitching.         ",
    "|                             |",
    "|                             |",
    "|         Enter #             |",
};

// The first index is the list kind, so hitting must stay the first block. The shorter pitching
// menu is filled up with blank rows, which lets both share one window size and one "Enter #" row.
constexpr char kChoiceLines[2][14][45] = {
    {
        "|       Sort Choice           |",
        "|                             |",
        "| 1) Hits.                    |",
        "| 2) Atbats.                  |",
        "| 3) RBIs                     |",
        "| 4) HRs                      |",
        "| 5) SOs                      |",
        "| 6) BBs                      |",
        "| 7) 2Bs                      |",
        "| 8) 3Bs                      |",
        "| 9) RSs                      |",
        "| A) SFs                      |",
        "| B) AVE                      |",
        "|         Enter #             |",
    },
    {
        "|         Sort Choice         |",
        "|                             |",
        "| 1) ERs                      |",
        "| 2) IPs                      |",
        "| 3) SOs                      |",
        "| 4) BBs                      |",
        "| 5) ERA                      |",
        "|                             |",
        "|                             |",
        "|                             |",
        "|                             |",
        "|                             |",
        "|                             |",
        "|          Enter #            |",
    },
};

// The "#" stands at column 17 in the pick and hitting menus, leaving one blank before the answer,
// and at column 18 in the pitching menu, leaving none.
constexpr int kChoiceColumn = 19;  // on the "Enter #" line of both menus

// Lines is deduced from the array and is also the row of the answer, so "Enter #" must be the last
// line. The window needs one row more than the text, or the wrap after the last full line would
// scroll it: 6 lines use rows 8 to 14, 14 lines use rows 7 to 21.
template <std::size_t Lines, std::size_t Size>
int show_menu(int top, int bottom, const char (&lines)[Lines][Size]) {
  clear_scr();
  textattr(kMenuAttr);
  window(24, top, 54, bottom);
  for (const char* line : lines) cputs(line);
  return read_menu_choice(kChoiceColumn, static_cast<int>(Lines));
}

void team_leaders(ListKind list_kind) {
  flags.flag_list = list_kind;
  sort_choice();
  // Without a sort column it leaves before anything is loaded or listed.
  if (flags.flag_sort == kNoSort) return;
  sort_data();
  if (context.team_name[0] != '\0') list({list_kind, false, false});
}

}  // namespace

void sort_team() { sort_pick(LeaderScope::kTeam); }

// A key other than 1 or 2 runs nothing and only clears the screen.
void sort_pick(LeaderScope scope) {
  int choice = show_menu(8, 14, kPickLines);
  if (scope == LeaderScope::kTeam) {
    if (choice == '1') sort_hit();
    if (choice == '2') sort_pit();
  } else {
    if (choice == '1') sort_hit_league();
    if (choice == '2') sort_pit_league();
  }
  clear_scr();
}

void sort_hit() { team_leaders(kHittingList); }
void sort_pit() { team_leaders(kPitchingList); }

void sort_choice() {
  const ListKind list_kind = list_kind_of(flags.flag_list);
  // The same key means another column in each menu: 1 is Hits for hitting but ERs for pitching,
  // hence the list kind beside the key.
  flags.flag_sort = sort_column_of_key(show_menu(7, 21, kChoiceLines[list_kind]), list_kind);
  clear_scr();
}

// Expects both flags to be set. The page is loaded afresh, so packing and sorting have to follow
// the load.
void sort_data() {
  load_total_data();
  if (context.team_name[0] == '\0') return;
  if (flags.flag_list == kPitchingList) pack_data(current_page);
  sort_page(current_page, flags.flag_sort);
}

}  // namespace dugout

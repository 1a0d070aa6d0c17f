/*
 * Fills the current page from a team's file, either with one date's snapshot or with the season
 * totals. Both loads ask for missing context first and give up if it stays empty, then turn the
 * team name into a slot, read, and report a damaged tail last.
 */
#include "dialogs/page_loads.h"

#include "base/fatal.h"
#include "base/league_files.h"
#include "dialogs/damage_notice.h"
#include "dialogs/team_dialogs.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "store/index.h"
#include "store/snapshot.h"
#include "store/totals.h"

namespace dugout {

namespace {

// The name must already be in the index; a negative slot means it was not found.
int current_slot() {
  const int slot = team_slot(context.team_name);
  if (slot < 0) fail(kCantOpenDataFileForRead);
  return slot;
}

}  // namespace

void load_data() {
  // Cleared before the early returns, so a load given up halfway does not leave the flag of an
  // earlier one.
  flags.flag_old_data = 0;
  if (name_text(context.team_name).empty()) {
    get_team();
    if (name_text(context.team_name).empty()) return;
  }
  // Checked after the team, because get_team asks for the date too by default.
  if (name_text(context.enter_date).empty()) {
    get_date();
    if (name_text(context.enter_date).empty()) return;
  }
  const SnapshotLoad loaded = load_snapshot(current_slot(), name_text(context.enter_date), current_page);
  flags.flag_old_data = loaded.found ? 1 : 0;
  if (!loaded.found) flags.flag_old_known = 0;
  if (loaded.tail_size > 0) show_damaged_tail(loaded.data_file, loaded.tail_size, loaded.bad_file);
}

void load_total_data() {
  if (name_text(context.team_name).empty()) {
    get_team(DateQuestion::kSkip);
    if (name_text(context.team_name).empty()) return;
  }
  const int slot = current_slot();
  const SeasonLoad loaded = load_season_totals(slot, current_page);
  if (loaded.tail_size > 0) show_damaged_tail(data_file_name(slot), loaded.tail_size, "");
}

}  // namespace dugout

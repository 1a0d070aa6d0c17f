// The plan written into the league's files. Every file that changes is
// first built whole beside its old self through the store's atomic file
// and flushed: the index naming the new teams, a team file's kept damaged
// end, each changed team's file (its records as they were, those of each
// planned date changed in place as a save changes them, the new dates
// appended after them). Only then is any put in place: the new teams'
// empty data files first and their names in the index next, as the team
// dialog makes a team, then the team files. No team file replaces its old
// one before the index is on disk. A kill at any moment leaves each file
// either as it was or as it is to be, and no record ever stands in a slot
// the index does not give its team; a failure before the first team file
// is in place undoes what was done.
#pragma once

#include <functional>
#include <string>

#include "import_tool/import_league.h"
#include "store/league_schedule.h"

namespace dugout {

struct WriteTotals {
  std::size_t games_added = 0;     // new records
  std::size_t games_added_to = 0;  // stored games the lines were added to
  std::size_t games_replaced = 0;  // stored games the lines took the place of
};

// What one team's file gets: counts of games for the summary.
WriteTotals team_totals(const TeamPlan& team, ImportMode mode);

// Writes the plan, and the league's games when `schedule` is given (its
// file reaches the disk with the team files and replaces its old one with
// them). `teams_done` is called after each team's file. Stray
// bytes at the end of a team file are kept in its ".bad" file first, as a
// save keeps them; `kept` is told each such file. A failure ends through
// a FatalError; once the league had begun to change, its `league` says
// what became of it.
void write_plan(const ImportPlan& plan, ImportMode mode, const std::function<void(int done, int total)>& teams_done,
                const std::function<void(const std::string& data_file, const std::string& bad_file)>& kept,
                const LeagueSchedule* schedule = nullptr);

}  // namespace dugout

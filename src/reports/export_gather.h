// The reports of the report tool, gathered from the league's files through
// the store's read-only reader and the very pitcher packing, team sort and
// league merge the screens use, so every format shows the rows the screen
// would. Nothing here opens a file itself or writes one.
#pragma once

#include <string_view>

#include "reports/export_table.h"
#include "reports/list_kind.h"
#include "store/league_fold.h"
#include "store/season_fold.h"
#include "reports/leader_qualify.h"

namespace dugout {

enum class ListChoice { kBoth, kHitting, kPitching };

// One game of the team in `slot`: the hitting list (every player of the
// snapshot) and the pitching list (its pitchers). `found` says whether the
// team has a game of that date at all.
ExportReport gather_box(int slot, std::string_view date, ListChoice lists, bool* found);

// The season lists of the team in `slot`, and the names the page had no row for.
ExportReport gather_season(int slot, ListChoice lists, const SeasonTotals& season);

// The team's season rows (its pitchers for a pitching list) in the leader
// order of `column`, those that do not qualify by `rule` left out.
ExportReport gather_team_leaders(int slot, ListKind list_kind, int column, const SeasonTotals& season,
                                 const QualifyRule& rule = {});

// The league leaders, merged exactly as the screen's league report merges
// them: every team up to the first free slot, the 50 best with their teams.
// With a rule, each team's rows that do not qualify are left out before the
// merge, so the 50 carried are the best of those that do.
ExportReport gather_league_leaders(ListKind list_kind, int column, const LeagueSeasons& seasons,
                                   const QualifyRule& rule = {});

}  // namespace dugout

// The league merge: a 100-row buffer whose rows 50 to 99 carry the best rows
// of the teams merged so far, while rows 0 to 49 take the next team's rows.
// Memory stays one team page plus this buffer whatever the number of teams.
#pragma once

#include <functional>

#include "model/globals.h"
#include "reports/list_kind.h"
#include "store/league_fold.h"

namespace dugout {

inline constexpr int kCarried = 50;                   // rows that survive each merge
inline constexpr int kLeagueRows = kRows + kCarried;  // 100

struct LeagueBuffer {
  char lname[kLeagueRows][kNameSize];
  char lpos[kLeagueRows][kNameSize];
  char team[kLeagueRows][kNameSize];
  float ldata[kStats][kLeagueRows];
};

// All 100 rows empty: names and positions "*", teams empty, values 0.0.
void clear_league_buffer(LeagueBuffer& buffer);

// One team's step: its non-empty rows go to the top of the buffer with
// `team` as their team, the carried rows follow them, rows 0 to m - 1 are
// sorted on `column` in the leader ordering and rows 0 to 49 become the
// carried list for the next team. The team's own rows stand before the
// carried ones, so the tie rule favours the carried rows at equal values.
void merge_team(LeagueBuffer& buffer, const TeamPage& page, const char* team, int column);

// The leaders (buffer rows 0 to 49, equal to the carried list after a
// merge) into the page and its lteam; names "*" and empty teams below them.
void copy_leaders_to_page(const LeagueBuffer& buffer, TeamPage& page);

// Fills the page and its lteam with the league leaders on `column`: the
// season of every team of `seasons` in slot order, narrowed by narrow(slot)
// when given (the rows that qualify), packed to pitchers for a pitching list
// (list_kind 1), merged into the carried 50 best. Each season passes through
// the page on its way into the merge, so narrow(slot) works on the page. A
// season that could not be read throws here, in its turn.
void merge_league_leaders(ListKind list_kind, int column, const LeagueSeasons& seasons, TeamPage& page,
                          const std::function<void(int slot)>& narrow = {});

}  // namespace dugout

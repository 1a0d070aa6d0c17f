// The process-wide state every operation reads and writes: the team page of
// the current team, the current team, game date and player, the team index
// and the context flags through which a menu tells a shared routine what to do.
#pragma once

namespace dugout {

inline constexpr int kRows = 50;        // rows of a team page and of every stored record
inline constexpr int kPlayerRows = 48;  // rows ever given to a player or shown in a report
inline constexpr int kStats = 16;       // stat columns, numbered as in stat_columns.h
inline constexpr int kNameSize = 15;    // bytes of every name field, NUL included
inline constexpr int kSlots = 20;       // team slots of the league

// The team page: the rows that the last load, fold, merge or edit left,
// read by the reports and the entries that come after it. Row r is name[r],
// position[r] and data[0..15][r]; "*" in name and position marks an empty row.
struct TeamPage {
  float data[kStats][kRows];          // stat values, by stat column first, then by row
  char name[kRows][kNameSize];        // player name of each row
  char position[kRows][kNameSize];    // position of each row, as typed
  char lteam[kRows][kNameSize];       // team of each row of a league-leader page; read nowhere else
};
extern TeamPage current_page;

// The program's current context: what the user has chosen to work on, and
// which team holds each slot of the league.
struct Context {
  char team_name[kNameSize];           // current team, upper case; empty = none
  char enter_date[kNameSize];          // current game date as typed; empty = none
  char player_name[kNameSize];         // current player, upper case; empty = none
  char team_index[kSlots][kNameSize];  // team name of each slot; empty = free
  // Base name of each slot's data file, fixed by the slot number alone.
  static constexpr char index_name[kSlots][kNameSize] = {
      "team00", "team01", "team02", "team03", "team04", "team05", "team06",
      "team07", "team08", "team09", "team10", "team11", "team12", "team13",
      "team14", "team15", "team16", "team17", "team18", "team19"};
};
extern Context context;

// The context flags: what one operation leaves for a later one that it
// does not call directly (the list a sort menu is for, the column chosen, and
// whether the date entered last already has a game stored).
struct ContextFlags {
  int flag_list;       // 0 hitting, 1 pitching: the sort menu's and the sort's list
  int flag_sort;       // sort column 0..15, 30 = none
  int flag_old_data;   // 1 = the latest load found a record of enter_date
  int flag_old_known;  // 1 = a date was just entered, old-data question due
};
extern ContextFlags flags;

// Puts every global back to its start-up state (all zero bytes).
void reset_globals();

}  // namespace dugout

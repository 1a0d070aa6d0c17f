// A player's game log and the list of a team's game dates, worked out from
// the team's games as stored: the sums are made as the season fold makes
// them (each addition rounded to single precision), AVE and ERA from them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "reports/export_table.h"
#include "store/league_games.h"

namespace dugout {

struct GameLogEntry {
  std::size_t game = 0;  // the game's place among the team's games as read, from 1 (a damaged game may list him twice)
  std::string date;
  ExportRow line;     // his line of that game, as stored
  ExportRow to_date;  // the sums of his lines so far, with AVE and ERA to that date
};

struct GameLog {
  std::string team;
  std::string player;
  bool pitcher = false;  // a pitching list shows him: first position "P", or earned runs
  std::vector<GameLogEntry> games;
  ExportRow season;  // the sums of all his lines
};

// The games of `player` (his name compared byte for byte) among a team's
// games, built one game at a time as a GameSource gives them, in calendar
// order: start it, add each game in order (`g` its place among them, from
// 1), then finish it; no entries when he has no line.
GameLog start_game_log(std::string_view team, std::string_view player);
void add_to_game_log(GameLog& log, std::size_t g, const StoredGame& game);
void finish_game_log(GameLog& log);

// One of a team's games: its date, how many players have a line, and the
// sums of their lines as the totals line of its box score works them out.
struct DateLine {
  std::size_t game = 0;
  std::string date;
  std::size_t players = 0;
  ExportRow totals;
};

// The line of `game`, the team's game `g` (from 1).
DateLine date_line(std::size_t g, const StoredGame& game);

// The sums of every stat column but AVE and ERA, which are then worked out
// where their divisor is not 0 (else 0).
void add_line(ExportRow& sums, const std::array<float, kStats>& values);

}  // namespace dugout

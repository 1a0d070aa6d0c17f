// Every stored game line, one row per player per game, with exactly the
// columns dugout-import reads back: the league exported this way and
// imported into an empty folder gives the same files again.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/game_date.h"
#include "model/globals.h"
#include "store/league_schedule.h"

namespace dugout {

struct GameLineRow {
  std::string date;  // the stored bytes of each text
  std::string team;
  std::string name;
  std::string position;
  std::array<float, kStats> values{};
  // In a league with games: the game of the team and date (empty for two
  // games on the date, whose lines the record holds added up, and for a
  // game without an id) and "1" at home, "0" away (empty where unknown).
  std::string game_id;
  std::string home;
};

// Which lines: one team or all, and dates within a range (either end open).
struct GamesFilter {
  int slot = -1;  // -1: every team up to the first free slot
  std::optional<DateOrder> from, to;
};

// The rows of the league's team files: teams in slot order, each file's
// records in file order, each record's players in row order. A record whose
// date is no valid date is left out only when a range is asked for.
std::vector<GameLineRow> gather_games(int teams, const GamesFilter& filter);

// Fills each row's game id and home from the league's games.
void mark_games(std::vector<GameLineRow>& rows, const LeagueSchedule& schedule);

// The columns, in order: DATE TEAM NAME POS H AB RBI HR SO BB 2B 3B R SF ER
// IPOUTS PSO PBB, and in a league with games GAME_ID HOME after them.
std::vector<std::string> games_headings(bool game_columns = false);
// The lines of a row under those headings: texts as stored, counts as
// numbers, innings as whole outs. A line holds counts up to 9999, as the
// forms take them, so a row whose sums are larger (a second line added to
// a first) goes out as several lines of the player and date, which add up
// again on import. A stored value that is no whole number (or, for
// innings, no whole number of thirds) goes out as it is, on one line: the
// import refuses it rather than store another number.
std::vector<std::vector<std::string>> games_lines(const GameLineRow& row, bool game_columns = false);

std::string games_csv(const std::vector<GameLineRow>& rows, bool game_columns = false);
std::string games_text(const std::vector<GameLineRow>& rows, bool game_columns = false);
// {"report": "games", "lines": [{"DATE": "4/5/93", "TEAM": ..., "H": 1, ...}]}
std::string games_json(const std::vector<GameLineRow>& rows, bool game_columns = false);

}  // namespace dugout

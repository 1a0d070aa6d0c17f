// Every stored game line, one row per player per game, with exactly the
// columns dugout-import reads back: the league exported this way and
// imported into an empty folder gives the same files again.
//
// The lines are made as the team files are read, in pieces of a few
// records that threads make side by side, and go out in order onto a
// StreamOutput (base/ordered_output.h): the same bytes on any number of
// threads, and memory that stays the same however large the league.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/stream_output.h"
#include "model/game_date.h"
#include "store/league_schedule.h"

namespace dugout {

// Which lines: one team or all, and dates within a range (either end open).
struct GamesFilter {
  int slot = -1;  // -1: every team up to the first free slot
  std::optional<DateOrder> from, to;
};

// In a league with games, the game of each team and date that the lines
// name in two more columns, GAME_ID and HOME: the game's id (empty for two
// games on the date, whose lines the record holds added up, and for a
// game without an id) and "1" at home, "0" away (empty where unknown).
// Games called off are none.
class GameMarks {
 public:
  struct Mark {
    std::string game_id;
    std::string home;
  };
  // No schedule: no game columns.
  explicit GameMarks(const LeagueSchedule* schedule);
  bool columns() const { return columns_; }
  // The mark of a team's lines of a date (both empty for no game).
  const Mark& of(std::string_view team, std::string_view date) const;

 private:
  bool columns_ = false;
  // By team, then date: looked up by the stored texts, with no string made.
  std::map<std::string, std::map<std::string, Mark, std::less<>>, std::less<>> marks_;
  Mark none_;
};

// The rows of the league's team files: teams in slot order, each file's
// records in file order, each record's players in row order (a hole in a
// damaged record is passed over, not taken for the end). A record whose
// date is no valid date is left out only when a range is asked for.
//
// The columns, in order: DATE TEAM NAME POS H AB RBI HR SO BB 2B 3B R SF ER
// IPOUTS PSO PBB, and with game columns GAME_ID HOME after them; texts as
// stored, counts as numbers, innings as whole outs. A line holds counts up to 9999, as the forms take them, so a row
// whose sums are larger (a second line added to a first) goes out as
// several lines of the player and date, which add up again on import. A
// stored value that is no whole number (or, for innings, no whole number of
// thirds) goes out as it is, on one line: the import refuses it rather than
// store another number.
//
// Each throws LeagueReadError for a team file that cannot be read, and
// lets the output's OutputFailure through.
void write_games_csv(int teams, const GamesFilter& filter, const GameMarks& marks, StreamOutput& out);
// Columns lined up: texts to the left, counts to the right. The widths are
// those of the longest field of each column, so the files are read twice.
void write_games_text(int teams, const GamesFilter& filter, const GameMarks& marks, StreamOutput& out);
// {"report": "games", "lines": [{"DATE": "4/5/93", "TEAM": ..., "H": 1, ...}]}
void write_games_json(int teams, const GamesFilter& filter, const GameMarks& marks, StreamOutput& out);

}  // namespace dugout

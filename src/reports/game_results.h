// What each game of the league came to: its typed score where one is
// given, else, where both teams have lines of the date and it is their only
// game that day, each side's runs on the date. From the score each team's
// win, loss or tie; a forfeit is a win and a loss and counts no runs. And
// what check tells of the games against the lines: a typed score the lines
// do not give, lines of a date no game names, a game with one side's lines.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/game_date.h"
#include "store/league_reader.h"
#include "store/league_schedule.h"

namespace dugout {

// The runs of each team (by slot) on each date it has lines of: the R of
// the date's record as a box score shows it (the last of the date).
using DateRuns = std::vector<std::unordered_map<std::string, long>>;

// The runs of the slots whose `wanted` is true (all when it is empty);
// the files are read side by side.
DateRuns read_date_runs(int teams, const std::vector<bool>& wanted = {});

enum class Outcome { kNone, kWin, kLoss, kTie };

struct GameResult {
  const LeagueGame* game = nullptr;
  int away_slot = -1, home_slot = -1;  // -1: a team the index does not hold
  std::optional<GameScore> score;      // typed, else from the lines; none while not played
  bool from_lines = false;
  long day = 0;                        // calendar_day of its date, where all dates read as one
  Outcome away = Outcome::kNone, home = Outcome::kNone;
  // What the results show: the stored status, but "played" for a game
  // scheduled whose lines give its score.
  GameStatus shown_status() const;
  // Whether the score counts as runs scored and allowed.
  bool counts_runs() const { return score && game->status != GameStatus::kForfeit; }
};

struct LeagueResults {
  std::vector<GameResult> games;  // by calendar day, stored order within a day and where a date is no calendar day
  bool calendar = false;          // every date read as a calendar day
};

// The results of the schedule's games; `runs` from read_date_runs, with
// the slots of every game without a typed score.
LeagueResults league_results(const LeagueSchedule& schedule, int teams, const DateRuns& runs);

// The game of `slot` on `date` that is not called off: game `number` of the
// date, or with 0 its first; nullptr for none.
const GameResult* game_of(const LeagueResults& results, int slot, std::string_view date, int number);

// The slots whose lines a game of the schedule needs for its score.
std::vector<bool> slots_without_typed_scores(const LeagueSchedule& schedule, int teams);

// The warnings of check about the games and the lines (every slot's runs).
std::vector<Finding> game_findings(const LeagueSchedule& schedule, int teams, const DateRuns& runs);

}  // namespace dugout

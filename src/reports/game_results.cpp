/*
 * Turns the schedule's games into scores and outcomes, and lists where games and stored lines
 * disagree. The runs are read first: read_date_runs fills one map per slot from the data files on
 * worker threads. league_results then finds each game's slots through the team index, puts the
 * games in calendar order and takes the typed score or, failing that, the runs of the date.
 * game_findings builds those results for itself and sets them against the same runs. Results point
 * into the schedule, so it must outlive them, and the team index must be filled before the calls.
 */
#include "reports/game_results.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <map>
#include <memory>

#include "base/file_descriptor.h"
#include "base/thread_pool.h"
#include "base/league_files.h"
#include "model/game_date.h"
#include "model/name_field.h"
#include "model/stat_columns.h"
#include "store/league_fold.h"
#include "store/record.h"
#include "store/team_file.h"

namespace dugout {

namespace {

// The file is read in place, record by record, as the season fold reads
// it: only the date and the runs of the rows in use are wanted.
std::unordered_map<std::string, long> runs_of_slot(int slot, unsigned char* buffer) {
  std::unordered_map<std::string, double> sums;
  RecordReader reader(data_file_name(slot), kCantOpenDataFileForRead, buffer);
  while (const unsigned char* record = reader.next_in_place()) {
    // Used rows come first; a hole in a damaged record is passed over.
    double runs = 0;
    for (int r = 0; r < kRows; ++r) {
      const unsigned char* name = record + name_offset(r);
      // A name that is just the one-character empty mark is an unused row, and its runs are left
      // out.
      if (name[0] == kEmptyMark[0] && name[1] == '\0') continue;
      const float value = get_f32_le(record + stat_offset(r, kRunsScored));
      // A single NaN or infinity would spoil the whole sum, and the rounding below has no defined
      // answer for either.
      if (std::isfinite(value)) runs += value;
    }
    // As a load shows a date: its last record.
    sums[std::string(record_date(record))] = runs;
  }
  std::unordered_map<std::string, long> whole;
  // Rounded once, after adding: 2.4 and 2.4 make 4.8 and so 5, where rounding each row first would
  // give 4.
  for (const auto& [date, runs] : sums) whole[date] = std::lround(runs);
  return whole;
}

using TeamDate = std::pair<int, std::string>;

// The slot of each team in use, found once rather than by a search of the
// index for every game.
class SlotOf {
 public:
  explicit SlotOf(int teams) {
    // Runs from the last slot down so that the lowest slot is written last and wins when two share
    // a name: with slots 2 and 5 alike, the name finds 2, as a search from the front would.
    for (int slot = teams - 1; slot >= 0; --slot) slots_[std::string(name_text(context.team_index[slot]))] = slot;
  }
  int operator()(const std::string& team) const {
    const auto found = slots_.find(team);
    return found == slots_.end() ? -1 : found->second;
  }

 private:
  std::unordered_map<std::string, int> slots_;
};

// How many games each slot has on each date that may be played (not
// postponed or cancelled); the dates are the schedule's own strings.
using GamesOfDates = std::vector<std::unordered_map<std::string_view, int>>;
GamesOfDates playable_games(const std::vector<GameResult>& results, int teams) {
  GamesOfDates count(static_cast<std::size_t>(teams));
  for (const GameResult& result : results) {
    const GameStatus status = result.game->status;
    if (status == GameStatus::kPostponed || status == GameStatus::kCancelled) continue;
    // A slot of -1 is no index and is skipped. A game naming one team on both sides counts twice
    // for it, so it never passes as that team's only game.
    for (int slot : {result.away_slot, result.home_slot})
      if (slot >= 0) ++count[static_cast<std::size_t>(slot)][result.game->date];
  }
  return count;
}

// Null means the team has no lines of the date, which differs from a pointer to 0, a team that was
// shut out. The pointer reaches into `runs` and holds only while that map is unchanged.
const long* runs_on(const DateRuns& runs, int slot, const std::string& date) {
  if (slot < 0 || static_cast<std::size_t>(slot) >= runs.size()) return nullptr;
  const auto found = runs[static_cast<std::size_t>(slot)].find(date);
  return found == runs[static_cast<std::size_t>(slot)].end() ? nullptr : &found->second;
}

std::string game_words(const LeagueGame& game) {
  return game.away + " at " + game.home + " on " + game.date + (game.number == 2 ? " (game 2)" : "");
}

}  // namespace

// Any score turns a scheduled game into a played one, typed or taken from lines; every other
// status is shown as stored.
GameStatus GameResult::shown_status() const {
  if (game->status == GameStatus::kScheduled && score) return GameStatus::kPlayed;
  return game->status;
}

DateRuns read_date_runs(int teams, const std::vector<bool>& wanted) {
  // Sized for every team before the workers start: each writes only its own slot's element, so no
  // lock is needed. A slot that isn't wanted keeps an empty map, which reads the same as a team
  // without lines.
  DateRuns runs(static_cast<std::size_t>(teams));
  std::vector<int> slots;
  std::size_t bytes = 0;
  for (int slot = 0; slot < teams; ++slot)
    if (wanted.empty() || wanted[static_cast<std::size_t>(slot)]) {
      slots.push_back(slot);
      bytes += file_size(data_file_name(slot));
    }
  // One place for each file to read, in slot order, so the failure rethrown is that of the lowest
  // slot, whichever thread failed first.
  std::vector<std::exception_ptr> failures(slots.size());
  std::atomic<std::size_t> next{0};
  const int threads = slots.empty() ? 1 : league_threads(static_cast<int>(slots.size()), bytes);
  run_workers(threads, [&](int) {
    // One read buffer a thread, used for every file it reads: fresh pages
    // for each file would cost more than the reads.
    const auto buffer = std::make_unique<unsigned char[]>(RecordReader::kBufferSize);
    // The atomic step hands each index to one worker; a worker stops when the index it draws is
    // past the end.
    for (std::size_t k; (k = next++) < slots.size();) {
      try {
        runs[static_cast<std::size_t>(slots[k])] = runs_of_slot(slots[k], buffer.get());
      } catch (...) {
        failures[k] = std::current_exception();
      }
    }
  });
  // A file that cannot be read fails the report as a read in slot order would.
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
  return runs;
}

// An exact number returns at once. With 0, the lowest number seen is kept: games stored as 2 then
// 1 give 1, and equal numbers keep the earlier in the results' order.
const GameResult* game_of(const LeagueResults& results, int slot, std::string_view date, int number) {
  const GameResult* found = nullptr;
  for (const GameResult& result : results.games) {
    const LeagueGame& game = *result.game;
    if (game.date != date || (result.away_slot != slot && result.home_slot != slot)) continue;
    if (game.status == GameStatus::kPostponed || game.status == GameStatus::kCancelled) continue;
    if (game.number == number) return &result;
    if (number == 0 && (!found || game.number < found->game->number)) found = &result;
  }
  return found;
}

std::vector<bool> slots_without_typed_scores(const LeagueSchedule& schedule, int teams) {
  std::vector<bool> wanted(static_cast<std::size_t>(teams), false);
  const SlotOf find_slot(teams);
  for (const LeagueGame& game : schedule.games) {
    // A typed score needs no lines, but one game without it is enough to have both its teams'
    // files read.
    if (game.score) continue;
    for (const std::string* team : {&game.away, &game.home}) {
      const int slot = find_slot(*team);
      if (slot >= 0) wanted[static_cast<std::size_t>(slot)] = true;
    }
  }
  return wanted;
}

LeagueResults league_results(const LeagueSchedule& schedule, int teams, const DateRuns& runs) {
  LeagueResults results;
  results.calendar = true;
  const SlotOf find_slot(teams);
  results.games.reserve(schedule.games.size());
  for (const LeagueGame& game : schedule.games) {
    GameResult result;
    result.game = &game;
    result.away_slot = find_slot(game.away);
    result.home_slot = find_slot(game.home);
    // After the first date that can't be read the flag stays false and later dates are no longer
    // parsed, so `day` is usable only when the flag is true at the end.
    results.calendar = results.calendar && calendar_day(game.date, result.day);
    results.games.push_back(result);
  }
  // Days are compared only when all dates gave one. The sort is stable, which keeps two games of a
  // day in stored order.
  if (results.calendar)
    std::stable_sort(results.games.begin(), results.games.end(),
                     [](const GameResult& a, const GameResult& b) { return a.day < b.day; });
  const GamesOfDates playable = playable_games(results.games, teams);
  for (GameResult& result : results.games) {
    const LeagueGame& game = *result.game;
    if (game.status == GameStatus::kPostponed || game.status == GameStatus::kCancelled) continue;
    if (game.score) {
      result.score = game.score;
    } else if (game.status != GameStatus::kForfeit && result.away_slot >= 0 && result.home_slot >= 0) {
      const long* away = runs_on(runs, result.away_slot, game.date);
      const long* home = runs_on(runs, result.home_slot, game.date);
      // Lines hold one total a date, so 9 runs over two games can't be split between them. The
      // lookups by at() can't fail: this game has both slots and isn't called off, so
      // playable_games has counted it.
      const bool only_game = playable[static_cast<std::size_t>(result.away_slot)].at(game.date) == 1 &&
                             playable[static_cast<std::size_t>(result.home_slot)].at(game.date) == 1;
      if (away && home && only_game) {
        result.score = GameScore{static_cast<int>(*away), static_cast<int>(*home)};
        result.from_lines = true;
      }
    }
    if (!result.score) continue;
    const int away = result.score->away, home = result.score->home;
    // A forfeit is never made a tie: at 9-0 it falls to the branch below as a win and a loss,
    // while a level score leaves both sides at kNone.
    if (away == home && game.status != GameStatus::kForfeit) {
      result.away = result.home = Outcome::kTie;
    } else if (away != home) {
      result.away = away > home ? Outcome::kWin : Outcome::kLoss;
      result.home = away > home ? Outcome::kLoss : Outcome::kWin;
    }
  }
  return results;
}

std::vector<Finding> game_findings(const LeagueSchedule& schedule, int teams, const DateRuns& runs) {
  std::vector<Finding> findings;
  auto warn = [&](const std::string& what) { findings.push_back({kGamesFile, what, false}); };
  const LeagueResults results = league_results(schedule, teams, runs);
  // The games of each slot and date, with the runs their typed scores give it.
  struct Day {
    std::vector<const GameResult*> games;
    long typed_runs = 0;
    bool all_typed = true;
  };
  std::map<TeamDate, Day> days;
  for (const GameResult& result : results.games) {
    const LeagueGame& game = *result.game;
    for (int side = 0; side < 2; ++side) {
      const int slot = side ? result.home_slot : result.away_slot;
      if (slot < 0) continue;
      Day& day = days[{slot, game.date}];
      // Entered before the status is looked at, so lines on the date of a postponed game still
      // count as named by a game.
      day.games.push_back(&result);
      const GameStatus status = game.status;
      if (status == GameStatus::kPostponed || status == GameStatus::kCancelled) continue;
      // A forfeit's score counts no runs, so it leaves the day's typed sum as incomplete as a
      // missing score does.
      if (!game.score || status == GameStatus::kForfeit) day.all_typed = false;
      else day.typed_runs += side ? game.score->home : game.score->away;
    }
  }
  for (const GameResult& result : results.games) {
    const LeagueGame& game = *result.game;
    if (result.away_slot < 0 || result.home_slot < 0) continue;
    const GameStatus status = game.status;
    if (status == GameStatus::kPostponed || status == GameStatus::kCancelled || status == GameStatus::kForfeit) continue;
    const long* away = runs_on(runs, result.away_slot, game.date);
    const long* home = runs_on(runs, result.home_slot, game.date);
    // Compares whether lines exist, not how many runs they hold: a side with 0 runs still has
    // lines.
    if ((away != nullptr) != (home != nullptr))
      warn("the game " + game_words(game) + " has lines of " + (away ? game.away : game.home) + " only");
    // A typed score against the lines: each side's runs in its games of
    // the date, all typed, against its lines of the date.
    if (!game.score || !away || !home) continue;
    const Day& away_day = days[{result.away_slot, game.date}];
    const Day& home_day = days[{result.home_slot, game.date}];
    // With a game of 4 runs typed and another untyped, lines of 9 may well be right, so a partial
    // sum is not compared.
    if (!away_day.all_typed || !home_day.all_typed) continue;
    if (away_day.typed_runs == *away && home_day.typed_runs == *home) continue;
    // When two teams play each other twice that day, both games carry the same sums; the second
    // comes first for neither side and is dropped.
    if (away_day.games.front() != &result && home_day.games.front() != &result) continue;  // told once a date
    const bool single = away_day.games.size() == 1 && home_day.games.size() == 1;
    warn("the score of " + game_words(game) + ", " + std::to_string(game.score->away) + "-" +
         std::to_string(game.score->home) + ", is not what the lines give: " + game.away + " " +
         std::to_string(*away) + " runs, " + game.home + " " + std::to_string(*home) + " runs" +
         (single ? "" : " in all their games of the date"));
  }
  for (int slot = 0; slot < teams && static_cast<std::size_t>(slot) < runs.size(); ++slot) {
    std::vector<std::string> dates;
    // Dates match by their exact text. count() looks without adding, where indexing would create
    // an empty day.
    for (const auto& [date, total] : runs[static_cast<std::size_t>(slot)])
      if (!days.count({slot, date})) dates.push_back(date);
    // The map has no order of its own, so the warnings are sorted to come out alike each time:
    // calendar dates first by day, then the unreadable ones by text, which also settles two
    // spellings of one day.
    std::sort(dates.begin(), dates.end(), [](const std::string& a, const std::string& b) {
      long x = 0, y = 0;
      const bool ax = calendar_day(a, x), by = calendar_day(b, y);
      return ax != by ? ax : ax ? (x != y ? x < y : a < b) : a < b;
    });
    for (const std::string& date : dates)
      warn("team " + std::string(name_text(context.team_index[slot])) + " has lines of " + date +
           ", but no game of the league names it that day (unpaired)");
  }
  return findings;
}

}  // namespace dugout

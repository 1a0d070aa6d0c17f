// What the edits of games and teams do to the league's games file.
#include <algorithm>

#include "base/cp437.h"
#include "edit_tool/edit_plan.h"

namespace dugout {

namespace {

// The games file as the plan has it so far; it goes into the plan only
// when an edit changes it, so that a file no edit touches is not written.
std::optional<LeagueSchedule> schedule_of(const EditPlan& plan) {
  // Taking the plan's own copy first lets several edits of one plan build on each other. The
  // caller gets a copy to work on and must assign it back for its changes to count.
  return plan.schedule ? plan.schedule : read_schedule();
}

bool plays_in(const LeagueGame& game, const std::string& team) { return game.away == team || game.home == team; }

// The number is shown only above 1: the second game of a day ends in "(game 2)", a single game has
// no suffix.
std::string game_where(const LeagueGame& game) {
  return std::string(kGamesFile) + ": " + display_text(game.away) + " at " + display_text(game.home) + " " +
         display_text(game.date) + (game.number > 1 ? " (game " + std::to_string(game.number) + ")" : "");
}

// The away score comes first, so away 5 and home 3 gives the status name followed by "5-3";
// without a score the status name stands alone.
std::string result_text(const LeagueGame& game) {
  std::string text = status_name(game.status);
  if (game.score) text += " " + std::to_string(game.score->away) + "-" + std::to_string(game.score->home);
  return text;
}

}  // namespace

// Puts the team's played games of the date back to scheduled; games in another status stay as they
// are. The game number is not looked at, so both games of a doubleheader are reset.
void schedule_game_deleted(EditPlan& plan, const std::string& team, const std::string& date) {
  std::optional<LeagueSchedule> schedule = schedule_of(plan);
  if (!schedule) return;
  bool changed = false;
  for (LeagueGame& game : schedule->games) {
    if (game.date != date || !plays_in(game, team) || game.status != GameStatus::kPlayed) continue;
    // Taken before the status and score change, or the summary would show the new state twice.
    const std::string before = result_text(game);
    game.status = GameStatus::kScheduled;
    game.score.reset();
    plan.changes.push_back({game_where(game), before, result_text(game) + " (the lines of its result are gone)"});
    changed = true;
  }
  if (changed) plan.schedule = std::move(schedule);
}

// Gives each of the team's games on the date the new date and the first free game number there. A
// refusal leaves plan.schedule as it was, because only the local copy has been changed.
void schedule_game_moved(EditPlan& plan, const std::string& team, const std::string& date,
                         const std::string& new_date) {
  std::optional<LeagueSchedule> schedule = schedule_of(plan);
  if (!schedule) return;
  bool changed = false;
  for (LeagueGame& game : schedule->games) {
    if (game.date != date || !plays_in(game, team)) continue;
    changed = true;
    // The game of the day it becomes: one neither team plays already.
    auto taken = [&](int number) {
      return std::any_of(schedule->games.begin(), schedule->games.end(), [&](const LeagueGame& other) {
        // The game itself is left out by address; otherwise it would block its own number if
        // new_date were the date it has now.
        return &other != &game && other.date == new_date && other.number == number &&
               (plays_in(other, game.away) || plays_in(other, game.home));
      });
    };
    // If either team already plays game 1 that day, this game becomes number 2; with 1 and 2 both
    // taken, number reaches 3 and the move is refused.
    int number = 1;
    while (number <= 2 && taken(number)) ++number;
    if (number > 2)
      throw EditRefused(game_where(game) + ": its teams play two games of " + quoted(new_date) +
                        " already, a day holds no third");
    const std::string before = game_where(game);
    const std::string other = game.away == team ? game.home : game.away;
    // Set inside the loop so that the next game sees it: when two games move to a free day, the
    // first takes number 1 and the second finds it taken and gets 2.
    game.date = new_date;
    game.number = number;
    plan.changes.push_back({before, "dated " + display_text(date),
                            "dated " + display_text(new_date) + (number > 1 ? " (game 2)" : "") + "; the lines of " +
                                display_text(other) + " stay under " + display_text(date)});
  }
  if (!changed) return;
  // Sorted only after the loop, which holds references into games that a sort would leave on other
  // games.
  sort_games(*schedule);
  plan.schedule = std::move(schedule);
}

void schedule_team_renamed(EditPlan& plan, const std::string& old_name, const std::string& new_name) {
  std::optional<LeagueSchedule> schedule = schedule_of(plan);
  if (!schedule) return;
  std::size_t games = 0;
  for (LeagueGame& game : schedule->games) {
    // Counted before the names are replaced, since plays_in looks for the old one; true adds 1.
    games += plays_in(game, old_name);
    if (game.away == old_name) game.away = new_name;
    if (game.home == old_name) game.home = new_name;
  }
  bool grouped = false;
  for (TeamGroup& group : schedule->groups)
    if (group.team == old_name) {
      group.team = new_name;
      grouped = true;
    }
  // A team found only in a group is still a change, reported with 0 games.
  if (games == 0 && !grouped) return;
  sort_games(*schedule);
  plan.schedule = std::move(schedule);
  plan.changes.push_back({kGamesFile, display_text(old_name) + " in " + std::to_string(games) + " games",
                          display_text(new_name) + " in them"});
}

}  // namespace dugout

#include "import_tool/import_games.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "base/cp437.h"
#include "store/game_line_columns.h"

namespace dugout {

namespace {

using TeamDate = std::pair<std::string, std::string>;

// The games of each team and date, by their place in the schedule.
std::map<TeamDate, std::vector<std::size_t>> games_of_team_dates(const LeagueSchedule& schedule) {
  std::map<TeamDate, std::vector<std::size_t>> of;
  for (std::size_t g = 0; g < schedule.games.size(); ++g) {
    const LeagueGame& game = schedule.games[g];
    of[{game.away, game.date}].push_back(g);
    if (game.home != game.away) of[{game.home, game.date}].push_back(g);
  }
  return of;
}

// The runs of `team` in a game of the input.
int runs_of(const IdGame& game, const std::string& team) { return game.teams[0] == team ? game.runs[0] : game.runs[1]; }

}  // namespace

std::vector<IdProblem> merge_id_games(const std::vector<IdGame>& games, ImportMode mode, LeagueSchedule& schedule) {
  std::vector<IdProblem> problems;
  std::unordered_map<std::string, std::size_t> of_id;
  for (std::size_t g = 0; g < schedule.games.size(); ++g)
    if (!schedule.games[g].id.empty()) of_id.emplace(schedule.games[g].id, g);
  std::map<TeamDate, std::vector<std::size_t>> of_team_date = games_of_team_dates(schedule);

  for (const IdGame& input : games) {
    if (input.refused) continue;
    auto problem = [&](const std::string& what) {
      problems.push_back({input.first_source, input.first_line, kGameIdColumn, what});
    };
    const int home_side = GameIdGroups::home_of(input);
    const std::string& away = input.teams[1 - home_side];
    const std::string& home = input.teams[home_side];
    // The schedule's games of each team on the date (a map's entries stay where they are).
    std::vector<std::size_t>& away_dated = of_team_date[{away, input.date}];
    std::vector<std::size_t>& home_dated = of_team_date[{home, input.date}];
    std::size_t at = schedule.games.size();
    if (const auto known = of_id.find(input.id); known != of_id.end()) {
      at = known->second;
    } else {
      // A game of the schedule for the two teams and date that no lines
      // have claimed yet: the first of them.
      for (std::size_t g : away_dated) {
        const LeagueGame& planned = schedule.games[g];
        const bool same_teams = (planned.away == away && planned.home == home) ||
                                (planned.away == home && planned.home == away);
        if (same_teams && planned.id.empty()) {
          at = g;
          break;
        }
      }
    }
    // The game as it is to be: the one found, or a new one after the
    // team's games of the date.
    LeagueGame game{input.date, 1, away, home, GameStatus::kPlayed, {}, input.id};
    if (at < schedule.games.size()) {
      game = schedule.games[at];
      if ((game.away != away || game.home != home) && (game.away != home || game.home != away)) {
        problem("the game " + display_text(input.id) + " is already a game of " + display_text(game.away) + " at " +
                display_text(game.home));
        continue;
      }
    } else {
      const std::size_t away_games = away_dated.size();
      const std::size_t home_games = home_dated.size();
      if (std::max(away_games, home_games) >= 2) {
        problem("a third game of " + display_text(input.date) + " for team " +
                display_text(away_games >= 2 ? away : home) + " (a date holds a game or the two of a doubleheader)");
        continue;
      }
      game.number = static_cast<int>(std::max(away_games, home_games)) + 1;
    }
    GameScore score{runs_of(input, game.away), runs_of(input, game.home)};
    if (mode == ImportMode::kAdd && game.score && !game.id.empty()) {
      score.away += game.score->away;
      score.home += game.score->home;
    }
    if (score.away > kMostRuns || score.home > kMostRuns) {
      problem("the game " + display_text(input.id) + " comes to more than " + std::to_string(kMostRuns) +
              " runs for a side");
      continue;
    }
    game.id = input.id;
    game.score = score;
    game.status = GameStatus::kPlayed;
    if (at < schedule.games.size()) {
      schedule.games[at] = std::move(game);
    } else {
      schedule.games.push_back(std::move(game));
      away_dated.push_back(at);
      home_dated.push_back(at);
    }
    of_id.emplace(input.id, at);
  }
  return problems;
}

}  // namespace dugout

/*
 * Groups input lines into games by id, adding up each team's runs. add() takes one line at a time
 * and remembers the last game and side, so a run of lines from one game skips the lookups.
 * finish() comes after the last line and judges what single lines cannot show: a missing second
 * team or home fields that contradict each other. Both mark a faulty game as refused and record
 * the problem.
 */
#include "import_tool/game_ids.h"

#include "base/cp437.h"
#include "store/game_line_columns.h"

namespace dugout {

namespace {
std::string shown(const std::string& bytes) { return display_text(bytes); }
}  // namespace

void GameIdGroups::add(const IdLine& line, bool same_game) {
  same_game = same_game && have_last_;
  // The lines of a game mostly come together: the last game is tried first.
  if (!same_game && (!have_last_ || games[last_].id != line.id)) {
    // The index stored for a new id is the count before the game is appended, which is its place
    // in games.
    const auto [at, fresh] = of_id_.try_emplace(std::string(line.id), games.size());
    if (fresh) {
      games.emplace_back();
      games.back().id = line.id;
      games.back().date = line.date;
      games.back().first_source = line.source;
      games.back().first_line = line.line;
    }
    last_ = at->second;
    have_last_ = true;
  }
  IdGame& game = games[last_];
  // Forgetting the side makes the next line go through the date and team checks even when
  // same_game is set.
  auto refuse = [&](const std::string& column, const std::string& what) {
    problems.push_back({line.source, line.line, column, what});
    game.refused = true;
    last_side_ = -1;
  };
  // A line of the game and team of the line before, which was taken,
  // has its date and side.
  if (!same_game || last_side_ < 0) {
    if (line.date != game.date) {
      refuse(kDateColumn, "the game " + shown(game.id) + " is dated " + shown(game.date) + " by its first line");
      return;
    }
    int side = 0;
    while (side < game.team_count && game.teams[side] != line.team) ++side;
    if (side == game.team_count) {
      if (game.team_count == 2) {
        refuse(kGameIdColumn, "the game " + shown(game.id) + " already has two teams, " + shown(game.teams[0]) +
                                  " and " + shown(game.teams[1]) + "; a game is of two teams");
        return;
      }
      game.teams[side] = std::string(line.team);
      ++game.team_count;
    }
    last_side_ = side;
  }
  // A copy, because refuse() below resets last_side_ while this line's home and runs still need
  // the side.
  const int side = last_side_;
  if (line.home >= 0) {
    if (game.home[side] >= 0 && game.home[side] != line.home)
      refuse(kHomeColumn, "team " + shown(std::string(line.team)) + " is said to be at home and away in the game " +
                              shown(game.id));
    game.home[side] = line.home;
  }
  game.runs[side] += line.runs;
}

// One team's field is enough: home {-1, 0} gives 0. With neither given, the second team seen
// counts as home.
int GameIdGroups::home_of(const IdGame& game) {
  if (game.home[0] == 1 || game.home[1] == 0) return 0;
  return 1;
}

std::vector<IdProblem> GameIdGroups::finish() {
  std::vector<IdProblem> found = std::move(problems);
  problems.clear();
  for (IdGame& game : games) {
    // Its problem was already recorded by add().
    if (game.refused) continue;
    auto refuse = [&](const std::string& what) {
      found.push_back({game.first_source, game.first_line, kGameIdColumn, what});
      game.refused = true;
    };
    if (game.team_count < 2) {
      refuse("the game " + shown(game.id) + " has lines of one team only (" + shown(game.teams[0]) +
             "); a game is of two teams");
      continue;
    }
    // Home {0, 0} makes both true, as does {1, 1}; two negative values make neither true and pass.
    const bool first_home = game.home[0] == 1 || game.home[1] == 0;
    const bool second_home = game.home[1] == 1 || game.home[0] == 0;
    if (first_home && second_home)
      refuse("the HOME fields of the game " + shown(game.id) + " put both teams, or neither, at home");
  }
  return found;
}

}  // namespace dugout

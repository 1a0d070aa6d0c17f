// The games an input names by game id: the lines that share an id are one
// game of exactly two teams on one date, the team whose lines come first
// the visitor unless a HOME field says otherwise, each side's score the
// sum of its lines' runs. The team files keep one record of a team and
// date, so the two games of a doubleheader are told apart only here.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "import_tool/import_line.h"

namespace dugout {

struct IdGame {
  std::string id;
  std::string date;
  std::uint32_t first_source = 0, first_line = 0;
  std::array<std::string, 2> teams;  // in the order their lines first come
  std::array<int, 2> runs{};
  std::array<int, 2> home{-1, -1};  // what the HOME fields say of each team: 1, 0, or -1 for nothing
  int team_count = 0;
  bool refused = false;  // a problem was found with its lines
};

struct IdProblem {
  std::uint32_t source = 0, line = 0;
  std::string column;
  std::string what;
};

// What the games read of a line that names one.
struct IdLine {
  std::string_view id, team, date;  // the date of the team's game the line goes to
  int home = -1;                    // as ImportLine::home
  int runs = 0;
  std::uint32_t source = 0, line = 0;
};

class GameIdGroups {
 public:
  // Adds one line that has a game id; `same_game`: its team, date and id
  // are those of the line added before it.
  void add(const IdLine& line, bool same_game = false);
  // The same of a line known to be of the game, team and date of the line
  // added before it.
  void add_again(const IdLine& line) {
    // Mostly the line before was taken and the HOME fields agree: the
    // line's runs are its side's.
    if (have_last_ && last_side_ >= 0) {
      IdGame& game = games[last_];
      int& home = game.home[last_side_];
      if (line.home < 0 || home < 0 || home == line.home) {
        if (line.home >= 0) home = line.home;
        game.runs[last_side_] += line.runs;
        return;
      }
    }
    add(line, true);
  }
  // Every game, in the order its first line comes, with the problems of
  // the ones that are not a game of two teams (one team only, a home of
  // both or neither); to be called once all lines are in.
  std::vector<IdProblem> finish();

  // The home team of a finished game: 0 or 1.
  static int home_of(const IdGame& game);

  std::vector<IdGame> games;
  std::vector<IdProblem> problems;

 private:
  std::unordered_map<std::string, std::size_t> of_id_;
  std::size_t last_ = 0;
  bool have_last_ = false;
  // The side of the last game that the line before was added to; -1 when
  // that line was refused.
  int last_side_ = -1;
};

}  // namespace dugout

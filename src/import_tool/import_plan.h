// What an input holds, gathered line by line into teams, their games (a
// team and a date) and each game's players, with the lines of one player
// and date added up as the Update Menu adds a second line to a first. The
// plan holds the names and games of each team; the lines themselves go to
// a spool and come back one team at a time.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "import_tool/count_spool.h"
#include "import_tool/game_ids.h"
#include "import_tool/import_line.h"

namespace dugout {

// A line of the input: which input (index into ImportPlan::sources) and
// which line of it.
struct LineRef {
  std::uint32_t source = 0;
  std::uint32_t line = 0;
};

// A player of a game: the position and first line of the player's first
// line, the counts of all of them summed.
struct PlayerGame {
  std::uint32_t name = 0;      // index into TeamPlan::names
  std::uint32_t position = 0;  // index into TeamPlan::positions
  LineRef first;
  std::array<std::uint64_t, kLineCounts> counts{};  // never wraps: 2^64 is far past any input
};

// A line given twice: the later one and the one it repeats.
struct RepeatedLine {
  LineRef first, again;
  std::uint32_t game;  // index into the team's games
};

struct GamePlan {
  std::string date;
  LineRef first;
  std::uint32_t lines = 0;
  bool has_game_id = false;  // a line of it names its game: its date stays as the id's
  // Another text of the same calendar day the lines gave (05/04/24 beside
  // 5/4/24), and how many lines did; for the summary.
  std::string other_text;
  std::uint32_t other_text_lines = 0;
  // Found in the team's file by place_in_league:
  std::uint32_t stored = 0;        // records of the date
  std::uint32_t last_stored = 0;   // the last of them, counted from 0
  std::uint32_t onto_stored = 0;   // players whose stored line the lines add to (--add)
};

// The players of each game of one team, each game's in the order they
// first come, in one block for the team: a game has room for as many
// players as it has lines. (Teams are checked side by side, and a thread's
// heap that grows a little at a time stops every other thread each time.)
class TeamGames {
 public:
  explicit TeamGames(const std::vector<GamePlan>& games);
  std::size_t size() const { return begin_.size(); }
  std::span<const PlayerGame> operator[](std::size_t game) const {
    return {players_.data() + begin_[game], count_[game]};
  }
  std::span<PlayerGame> players(std::size_t game) { return {players_.data() + begin_[game], count_[game]}; }
  // A player new to the game, after its others.
  PlayerGame& add(std::size_t game, const PlayerGame& player) {
    return players_[begin_[game] + count_[game]++] = player;
  }
  // The place of a game's player among all of the team's, for tables beside.
  std::size_t place(std::size_t game, std::size_t player) const { return begin_[game] + player; }
  std::size_t room() const { return players_.size(); }

 private:
  std::vector<PlayerGame> players_;
  std::vector<std::size_t> begin_;
  std::vector<std::uint32_t> count_;
};

struct TeamPlan {
  std::string name;  // as stored: upper-cased, code page 437
  LineRef first;
  std::uint64_t lines = 0;
  std::vector<std::string> names;  // found by ImportPlan::name_team
  std::vector<GamePlan> games;  // in the order they first come
  // Set by place_in_league:
  int slot = -1;
  bool created = false;
  bool file_found = false;  // the slot's data file was there to be read

  // Found by ImportPlan::name_team, in the order the lines first give
  // them, and the name and position of each line, in input order:
  std::vector<std::string> positions;
  std::vector<std::array<std::uint32_t, 2>> line_players;
  std::unordered_map<std::string, std::uint32_t> game_of_date;
  std::unordered_map<long, std::uint32_t> game_of_day;  // calendar_day of each date that reads as one
};

// The player, position and counts of a checked line as the spool keeps
// them; its game and place are the plan's to fill in.
SpooledLine spooled_line(const ImportLine& line);

// The fields that the lines of one game share.
struct LineGame {
  std::string_view team, date, game_id;
};

// A checked line as the spool keeps it, its line counted from some line
// of its input, and its HOME field.
struct GivenLine {
  SpooledLine spooled;
  std::int8_t home;
};

class ImportPlan {
 public:
  // Adds one checked line.
  void add(const ImportLine& line, LineRef where);
  // The same of lines given one after another, all of the team, date and
  // game id of `game`, of input `source` and their lines `shift` past
  // those they give.
  void add(const LineGame& game, std::span<const GivenLine> lines, std::uint32_t source, std::uint32_t shift);
  // The names and positions of the team (its index in `teams`) from its
  // lines, each in the order the lines first give it; before players_of.
  // Teams are named side by side, each by one thread.
  void name_team(std::size_t team);
  // The players of each game of the named team, read back from the spool.
  // With `repeats`, each line equal to an earlier line of the same player
  // and game (its position and every count) is told too.
  TeamGames players_of(std::size_t team, std::vector<RepeatedLine>* repeats = nullptr) const;

  std::vector<std::string> sources;  // names of the inputs, for messages
  std::vector<TeamPlan> teams;       // in the order they first come
  std::uint64_t lines = 0;
  GameIdGroups id_games;  // the games of the lines that name one

 private:
  std::unordered_map<std::string, std::size_t> team_of_;
  // The game of the line before: the lines of a game mostly come together.
  std::size_t last_team_ = 0;
  std::uint32_t last_game_ = 0;
  bool have_last_ = false;
  CountSpool spool_;
};

}  // namespace dugout

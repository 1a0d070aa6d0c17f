// What an input holds, gathered line by line into teams, their games (a
// team and a date) and each game's players, with the lines of one player
// and date added up as the Update Menu adds a second line to a first. The
// plan holds the names and games of each team; the lines themselves go to
// a spool and come back one team at a time.
#pragma once

#include <array>
#include <cstdint>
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
  std::uint32_t position = 0;  // index into ImportPlan::positions
  LineRef first;
  std::array<std::uint64_t, kLineCounts> counts{};  // never wraps: 2^64 is far past any input
};

// A line given twice: the later one and the one it repeats.
struct RepeatedLine {
  LineRef first, again;
  std::uint32_t game;  // index into the team's games
};

// The players of each game of one team, each game's in the order they first come.
using TeamGames = std::vector<std::vector<PlayerGame>>;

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

struct TeamPlan {
  std::string name;  // as stored: upper-cased, code page 437
  LineRef first;
  std::uint64_t lines = 0;
  std::vector<std::string> names;
  std::vector<GamePlan> games;  // in the order they first come
  // Set by place_in_league:
  int slot = -1;
  bool created = false;
  bool file_found = false;  // the slot's data file was there to be read

  std::unordered_map<std::string, std::uint32_t> name_ids;
  // The lines of a game mostly name its players in the order of the game
  // before: the name that came after each name last time, and the name of
  // the line before, to find a line's name with one compare.
  std::vector<std::uint32_t> name_after;
  std::uint32_t last_name = 0;
  std::vector<std::uint32_t> last_position;  // of each name, in ImportPlan::positions
  std::unordered_map<std::string, std::uint32_t> game_of_date;
  std::unordered_map<long, std::uint32_t> game_of_day;  // calendar_day of each date that reads as one
};

class ImportPlan {
 public:
  // Adds one checked line.
  void add(const ImportLine& line, LineRef where);
  // The players of each game of the team (its index in `teams`), read back
  // from the spool.
  // With `repeats`, each line equal to an earlier line of the same player
  // and game (its position and every count) is told too.
  TeamGames players_of(std::size_t team, std::vector<RepeatedLine>* repeats = nullptr) const;

  std::vector<std::string> sources;  // names of the inputs, for messages
  std::vector<TeamPlan> teams;       // in the order they first come
  std::vector<std::string> positions;
  std::uint64_t lines = 0;
  GameIdGroups id_games;  // the games of the lines that name one

 private:
  // The index of a line's name among its team's names, and of its position.
  std::uint32_t name_of(TeamPlan& team, const std::string& text);
  std::uint32_t position_of(TeamPlan& team, std::uint32_t player, std::string_view text);

  std::unordered_map<std::string, std::size_t> team_of_;
  // The game of the line before: the lines of a game mostly come together.
  std::size_t last_team_ = 0;
  std::uint32_t last_game_ = 0;
  bool have_last_ = false;
  CountSpool spool_;
};

}  // namespace dugout

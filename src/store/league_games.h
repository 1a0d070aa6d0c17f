// A team's games as the reports that need each game apart see them (a
// player's game log, the list of a team's dates, the site's pages): all
// read into memory at once, or read one at a time from one opened version
// of the team's file. Read-only like the rest of the report tool's reader:
// nothing is written, created or locked.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/file_descriptor.h"
#include "model/globals.h"

namespace dugout {

// One player's row of one game.
struct StoredLine {
  std::string name;  // the text of the name field, as stored
  std::string position;
  std::array<float, kStats> values{};
};

struct StoredGame {
  std::string date;
  std::vector<StoredLine> lines;  // the rows in use, in row order
};

// The whole games of the slot's data file, in calendar order where every
// date reads as a day (games of one day in file order), in file order
// otherwise. Every row but an empty one is a line, also one after a hole
// in a damaged record, so no stored line is lost. Throws LeagueReadError
// when the file cannot be read.
std::vector<StoredGame> read_team_games(int slot);

// Puts games in calendar order where every date reads as a day (a stable
// sort: games of one day keep their order); leaves them as they are otherwise.
void in_calendar_order(std::vector<StoredGame>& games);

// The places of `dates` (of games in file order) in the order
// in_calendar_order puts their games.
std::vector<std::size_t> calendar_order(const std::vector<std::string_view>& dates);

// A record taken apart as read_team_games takes it, into `game`, whose
// strings keep their room for the next record.
void decode_game(const unsigned char* record, StoredGame& game);

// Where a reader of a team's games keeps the records it read ahead of the
// game it was asked for: one for each thread that reads.
class GameReadAhead {
 public:
  GameReadAhead();
  ~GameReadAhead();
  GameReadAhead(const GameReadAhead&) = delete;
  GameReadAhead& operator=(const GameReadAhead&) = delete;

 private:
  friend class TeamGameFile;
  const void* file_ = nullptr;  // whose records are held
  std::size_t first_ = 0;       // the record number of the first held
  std::size_t held_ = 0;
  std::unique_ptr<unsigned char[]> bytes_;
};

// A team's games one at a time, in calendar order, for a reader that
// keeps none of them in memory.
class GameSource {
 public:
  virtual ~GameSource() = default;
  virtual std::size_t size() const = 0;
  // Game `g` (from 0, below size()) into `game`. From several threads at
  // once, each with its own `ahead`; reads in order cost the least.
  virtual void read(std::size_t g, StoredGame& game, GameReadAhead& ahead) const = 0;
};

// Games held in memory (a small league made in a test, a report's games).
class GamesInMemory : public GameSource {
 public:
  explicit GamesInMemory(std::vector<StoredGame> games) : games_(std::move(games)) {}
  std::size_t size() const override { return games_.size(); }
  void read(std::size_t g, StoredGame& game, GameReadAhead&) const override { game = games_[g]; }

 private:
  std::vector<StoredGame> games_;
};

// The games of the slot's data file as opened once: every read is of that
// version, whatever a save puts in its place meanwhile. Throws
// LeagueReadError when the file cannot be read, as read_team_games does.
class TeamGameFile : public GameSource {
 public:
  explicit TeamGameFile(int slot);
  std::size_t size() const override { return order_.size(); }
  void read(std::size_t g, StoredGame& game, GameReadAhead& ahead) const override;

 private:
  const unsigned char* record(std::size_t number, GameReadAhead& ahead) const;
  [[noreturn]] void fail() const;
  int slot_;
  FileDescriptor file_;
  std::size_t records_ = 0;  // whole records when opened
  std::vector<std::uint32_t> order_;  // record numbers in calendar order
};

}  // namespace dugout

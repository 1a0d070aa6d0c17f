// A team's games as the reports that need each game apart see them (a
// player's game log, the list of a team's dates, the site's pages): read
// one at a time, in calendar order, from one opened version of the team's
// file, so that no report holds a team's games whole. Read-only like the
// rest of the report tool's reader: nothing is written, created or locked.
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

// The places of `dates` (of games in file order) in calendar order where
// every date reads as a day (a stable sort: games of one day keep their
// order); in file order otherwise.
std::vector<std::size_t> calendar_order(const std::vector<std::string_view>& dates);

// A record taken apart into `game`, whose strings keep their room for the
// next record. Every row but an empty one is a line, also one after a hole
// in a damaged record, so no stored line is lost.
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
// LeagueReadError when the file cannot be read.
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

// Every line of the input, until it is checked against the league and
// written: each team's latest block of lines in memory, and its full blocks
// in a temporary file of the import's own (unnamed, outside the league's
// folder, gone when the process ends however it ends), so that writing a
// team reads back that team's lines alone. The import thereby holds a block
// of counts for each team, not the counts of the whole input.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "base/file_descriptor.h"
#include "import_tool/import_line.h"
#include "store/game_line_columns.h"

namespace dugout {

// A line as given: its player and position are the team's names and
// positions only once the team's lines are read back (ImportPlan::name_team).
struct SpooledLine {
  std::uint32_t game;      // index into the team's games
  std::uint32_t source;    // the input and its line, for messages
  std::uint32_t line;
  std::array<std::uint16_t, kLineCounts> counts;
  std::array<char, kTypedNameChars> name;
  std::array<char, kTypedPositionChars> position;  // never empty: "P" for a pitching line alone
  std::uint8_t name_size, position_size;
  std::string_view player() const { return {name.data(), name_size}; }
  std::string_view place() const { return {position.data(), position_size}; }
};

class CountSpool {
 public:
  CountSpool() = default;
  CountSpool(const CountSpool&) = delete;
  CountSpool& operator=(const CountSpool&) = delete;

  // Keeps a line of team `team` (its index among the input's teams). A
  // temporary file that cannot be made or written ends through fail().
  void add(std::size_t team, const SpooledLine& line) {
    // Mostly a line into room its team's block already has.
    if (team < teams_.size() && teams_[team].open && teams_[team].filled + 1 < kBlockLines) {
      teams_[team].open[teams_[team].filled++] = line;
      return;
    }
    add_filling(team, line);
  }
  // Every line of the team, in input order, some lines at a time.
  void read_team(std::size_t team, const std::function<void(std::span<const SpooledLine>)>& visit) const;

 private:
  // A team's season of lines (some 2,300) is one block and never leaves
  // memory; a longer input goes to the file 224 KiB at a time.
  static constexpr std::size_t kBlockLines = 4096;
  struct Team {
    std::vector<std::uint64_t> blocks;  // offsets of its full blocks in the file
    std::unique_ptr<SpooledLine[]> open;  // the block being filled
    std::size_t filled = 0;
  };
  void write_block(Team& team);
  // The line that makes its team's first block or fills one.
  void add_filling(std::size_t team, const SpooledLine& line);

  FileDescriptor file_;
  std::uint64_t end_ = 0;
  std::vector<Team> teams_;
};

}  // namespace dugout

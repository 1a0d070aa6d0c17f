// A team's data file held in memory for an edit: every whole record in
// file order, taken apart, and whatever came after the last whole one.
// An edit changes the records here and the file is written again whole.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "store/record.h"

namespace dugout {

struct TeamGames {
  int slot = -1;
  std::string team;  // as stored
  std::vector<std::unique_ptr<SnapshotRecord>> records;
  std::size_t tail_size = 0;  // bytes after the last whole record
  bool changed = false;

  // Indexes of the records of `date`, in file order.
  std::vector<std::size_t> records_of(std::string_view date) const;
  // The distinct dates in file order.
  std::vector<std::string> dates() const;
};

// Reads the slot's data file; a file that cannot be read ends through fail().
TeamGames read_team_games(int slot);

}  // namespace dugout

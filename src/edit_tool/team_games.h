// A team's data file held in memory for an edit: every whole record in
// file order, as its bytes, and the size of whatever came after the last
// whole one. A record is taken apart only when the edit works on its game;
// every other record is written back as it was read, byte for byte.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "store/record.h"

namespace dugout {

struct TeamGames {
  int slot = -1;
  std::string team;  // as stored
  std::vector<RecordBytes> records;
  std::size_t tail_size = 0;  // bytes after the last whole record
  bool changed = false;

  std::string_view date_of(std::size_t record) const { return record_date(records[record]); }
  // Indexes of the records of `date`, in file order.
  std::vector<std::size_t> records_of(std::string_view date) const;
  // The distinct dates in file order.
  std::vector<std::string> dates() const;
  // The game of a record taken apart, and put back.
  SnapshotRecord game(std::size_t record) const;
  void put(std::size_t record, const SnapshotRecord& game);
  // The rows of `page` written over each of `records`, as a save writes a
  // page over every record of its date.
  void put_page(const std::vector<std::size_t>& records, const SnapshotRecord& page);
  // The record's date field given a new text (the bytes after its NUL stay).
  void redate(std::size_t record, std::string_view date);
};

// Reads the slot's data file; a file that cannot be read ends through fail().
TeamGames load_team_games(int slot);

}  // namespace dugout

// The team page as dated snapshot records of the team data file, through the
// working copy "tempd.sta".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/globals.h"

namespace dugout {

// What a load found in a team's data file.
struct SnapshotLoad {
  bool found = false;        // a record of the date was loaded into the page
  std::size_t records = 0;   // whole records copied into the working copy
  std::size_t tail_size = 0; // bytes after the last whole record
  std::string data_file;     // "teamNN.sta"
  std::string bad_file;      // where those bytes are kept ("" when none)
};

// Copies the data file of `slot` record by record into the working copy
// and loads the snapshot of `date` into `page` (50 empty rows when
// the date has none; the last one when several carry it). Only whole
// records count: stray bytes after the last one are kept in the slot's
// ".bad" file at once, since the next save writes only whole records.
SnapshotLoad load_snapshot(int slot, std::string_view date, TeamPage& page);
// Rebuilds the current team's data file from the working copy, with every
// record of enter_date replaced by the page in its place, and the page
// appended when the latest load found no record of the date (flag_old_data
// is 0). The new file replaces the old one in one step; on any failure the
// old file stays whole and the program ends, also when the working copy
// holds fewer records than the load wrote into it or than the team file
// holds.
void save_data();

}  // namespace dugout

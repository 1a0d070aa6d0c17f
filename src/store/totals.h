// Season totals: every snapshot of a team folded into one row per player.
#pragma once

#include <cstddef>

#include "store/season_fold.h"

namespace dugout {

// What a fold met in the data file.
struct SeasonLoad {
  std::size_t records = 0;    // whole records folded
  std::size_t tail_size = 0;  // bytes after the last whole record, left out
};

// Fills `page` with one row per player name met in the data file of
// `slot` (in order of first appearance, at most 50 names; later names are
// left out), each the sum of the player's 16 values over all records, AVE
// and ERA worked out again after every addition where At bats or IPs is not
// 0, the position from the earliest record. Reads only whole records and
// writes no file.
SeasonLoad load_season_totals(int slot, TeamPage& page);

// The same season into `totals` instead of the page, through `folder`'s
// buffers; a file that cannot be opened ends the program with "Can't open
// data file for read.".
void fold_season_totals(int slot, SeasonFolder& folder, SeasonTotals& totals);

}  // namespace dugout

// The season fold and the league merge exactly as the league's rules state
// them, row by row and without any shortcut, over the tests' own records:
// the yardstick the store's fold and the reports' merge must meet bit for
// bit. Slow on purpose; only the tests use it.
//
// Season fold: for each record in file order and each of its 50 rows in
// order, the first page row (from row 0) that has the same name gets the
// row's 16 values added (in double, rounded to float; adding a NaN gives
// the record's NaN, quiet), then AVE = H / AB
// when AB is not 0 and ERA = ER x 9 / IP when IP is not 0; failing that,
// the first empty page row ("*") takes the row as it is; with neither, the
// row is left out.
//
// League merge: a 100-row buffer; per team in slot order its page's rows
// in use (pitchers only for a pitching list), then the carried rows, a
// selection sort on the column (highest first, ERA lowest first, ties to
// the row scanned last), the first 50 carried to the next team.
#pragma once

#include <string>
#include <vector>

#include "support/league_files.h"

namespace dugout {

namespace reference_league {

struct Season {
  std::vector<league_files::Row> page;  // 50 rows
  std::vector<std::string> left_out;   // distinct names that found no row, in order
};

Season fold(const std::vector<league_files::Record>& records);

// The page narrowed to its pitchers, as the pitching reports narrow it:
// rows whose position is exactly "P" or whose earned runs are not 0, in
// order, then empty rows.
std::vector<league_files::Row> pitchers(const std::vector<league_files::Row>& page);

struct LeaderRow {
  league_files::Row row;
  std::string team;  // empty for an empty row
};

struct TeamPage {
  std::string team;
  std::vector<league_files::Row> page;  // 50 rows
};

// The 50 rows the league merge leaves, over the teams' pages in slot order.
std::vector<LeaderRow> merge(const std::vector<TeamPage>& teams, bool pitching, int column);

}  // namespace reference_league

}  // namespace dugout

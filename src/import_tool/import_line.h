// One line of the input as the forms would have taken it: the header's
// columns found by name, then each line's team, date, player, position and
// counts checked and turned into the bytes the league's files hold.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "import_tool/csv_reader.h"
#include "store/game_line_columns.h"

namespace dugout {

inline constexpr int kMaxCount = 9999;          // the forms' four digits
inline constexpr std::size_t kTypedNameChars = 9;  // team and player names
inline constexpr std::size_t kTypedPositionChars = 2;
inline constexpr std::size_t kGameIdChars = 40;

// Where each wanted column is in the header; -1 for a column not given.
struct ColumnMap {
  int date = -1;
  int team = -1;
  int name = -1;
  int position = -1;
  int innings = -1;  // IP: the outs of IPOUTS in innings, beside it or instead
  int game_id = -1;  // GAME_ID, or GAME
  int home = -1;
  std::array<int, kLineCounts> counts{};
  std::size_t width = 0;  // fields of the header
  std::vector<std::string> headings;
  // The columns no line is read from, each as a warning in plain words
  // (with the nearest known name where one is close: HITS -> H).
  std::vector<std::string> unread;
};

// A problem with one field of a line (column empty: with the whole line).
struct LineProblem {
  std::string column;
  std::string what;
};

// The columns of a header line. Names are matched without regard to case
// and surrounding blanks; unknown columns are ignored; TEAM_NAME is the team
// when given, else TEAM; GAME_ID is the game id when given, else GAME. A missing DATE, team or NAME column, or a wanted
// column named twice, is a problem.
ColumnMap map_columns(const std::vector<std::string_view>& header, std::vector<LineProblem>& problems);

struct ImportLine {
  std::string team;      // upper-cased, code page 437 bytes
  std::string date;      // as typed
  std::string name;      // upper-cased
  std::string position;  // as typed; empty for a pitching line alone
  std::array<std::uint32_t, kLineCounts> counts{};  // innings in outs
  std::string game_id;   // as typed; empty: a line of no game known
  int home = -1;         // 1 at home, 0 the visitor, -1 not said
  // The fields the team, date and game id were last read from: the lines
  // of a game repeat them, and a repeat is not read again.
  std::string team_field, date_field, game_id_field;
};

// Reads one record into `line` (the line read before, or a fresh one);
// false when any field is wrong, each wrong field with its own problem.
bool read_line(const CsvRecord& record, const ColumnMap& columns, ImportLine& line,
               std::vector<LineProblem>& problems);

}  // namespace dugout

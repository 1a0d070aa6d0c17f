// A player's game log and a team's game dates as text, CSV and JSON.
//
// Text: for each team he played for, a hitting log (and a pitching log for
// a pitcher) in the screen's row form, the date in the name column, AVE and
// ERA to that date, and the season line at the end. CSV and JSON: one row
// or object per game with the counts of his line and AVE and ERA to date,
// then the season line.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/stream_output.h"
#include "reports/game_log.h"
#include "reports/list_kind.h"

namespace dugout {

std::string game_log_text(const std::vector<GameLog>& logs);
std::string game_log_csv(const std::vector<GameLog>& logs);
std::string game_log_json(const std::vector<GameLog>& logs);

// The columns of a log: the counts of a hitting line (and a pitching line
// for a pitcher), then AVE (and ERA) to date.
std::vector<ExportColumn> game_log_columns(bool pitcher);
// The columns of a hitting or a pitching log alone: its counts, then its
// average to date.
std::vector<ExportColumn> log_list_columns(ListKind list_kind);
// Whether a log's column is worked out from the sums to date, not the line.
bool is_to_date(const ExportColumn& column);

// A team's game dates written as the games are read: the heading, a line
// a game, then the end, so that no line waits for the others.
class DatesWriter {
 public:
  enum class Format { kText, kCsv, kJson };
  // Writes the heading.
  DatesWriter(Format format, const std::string& team, StreamOutput& out);
  void add(const DateLine& line);
  // Writes the end.
  void finish();

 private:
  Format format_;
  std::string team_;
  StreamOutput& out_;
  std::vector<ExportColumn> columns_;
  std::size_t lines_ = 0;
};

// The columns of the list of dates: every count, then AVE and ERA of the game.
std::vector<ExportColumn> date_columns();

}  // namespace dugout

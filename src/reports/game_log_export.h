// A player's game log and a team's game dates as text, CSV and JSON.
//
// Text: for each team he played for, a hitting log (and a pitching log for
// a pitcher) in the screen's row form, the date in the name column, AVE and
// ERA to that date, and the season line at the end. CSV and JSON: one row
// or object per game with the counts of his line and AVE and ERA to date,
// then the season line.
#pragma once

#include <string>
#include <vector>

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

std::string dates_text(const std::string& team, const std::vector<DateLine>& dates);
std::string dates_csv(const std::string& team, const std::vector<DateLine>& dates);
std::string dates_json(const std::string& team, const std::vector<DateLine>& dates);

// The columns of the list of dates: every count, then AVE and ERA of the game.
std::vector<ExportColumn> date_columns();

}  // namespace dugout

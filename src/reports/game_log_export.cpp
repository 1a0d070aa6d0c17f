/*
 * Writes player game logs as text, CSV and JSON, and a team's game dates line by line through
 * DatesWriter. A log takes its counts from each game's own line but its AVE and ERA from the
 * running sums to that date; in CSV and JSON, is_to_date decides which of the two rows a column
 * reads. The text forms of a log go through the screen's row formatter instead. DatesWriter writes
 * its opening when constructed, then needs add for each game and finish at the end.
 */
#include "reports/game_log_export.h"

#include <cstdio>

#include "base/cp437.h"
#include "model/stat_columns.h"
#include "reports/export_csv.h"
#include "reports/export_json.h"
#include "reports/export_table.h"
#include "reports/report_rows.h"

namespace dugout {

namespace {

constexpr char kSeasonLabel[] = "Season";
// Five characters, as many as dated_header cuts from the front of the screen's header, so the
// columns after it stay in place.
constexpr char kDateHeading[] = " Date";

// These two read ordinary stat columns and differ by the row they are given. Their key pointers
// are what is_to_date recognises, so use copies of them rather than spelling the same column out
// again.
const ExportColumn kAverageToDate{"Batting average to date", "batting_average_to_date", "AVE", kAverage, nullptr, 3};
const ExportColumn kEraToDate{"Earned run average to date", "earned_run_average_to_date", "ERA", kEra, nullptr, 2};

// Both ends are included, so the ranges asked for below depend on the order of the stat column
// constants.
void counted(std::vector<ExportColumn>& columns, int first, int last) {
  for (int c = first; c <= last; ++c) columns.push_back(stat_export_column(c));
}

// The screen's header of a list with "Date" where it says "Name".
std::string dated_header(ListKind list_kind) { return kDateHeading + std::string(team_header(list_kind)).substr(5); }

// The label takes the place of the name, so a date or "Season" fills the name column of the
// screen's row.
std::string log_line(ListKind list_kind, const std::string& label, const std::string& position, const ExportRow& row) {
  ReportRow shown = report_row(row);
  shown.name = label;
  shown.position = position;
  return display_text(team_row_text(list_kind, shown, InningsCell::kNotation)) + "\n";
}

std::string log_list_text(const GameLog& log, ListKind list_kind) {
  std::string title;
  const char* kind = list_kind == kPitchingList ? "Pitching" : "Hitting";
  title += " Game Log " + std::string(kind) + " of " + log.player + " for " + log.team;
  std::string out = display_text(title) + "\n\n" + dated_header(list_kind) + "\n";
  for (const GameLogEntry& entry : log.games) {
    // The line as stored, with the average to date in the AVE or ERA column.
    ExportRow row = entry.line;
    // Both figures are replaced whichever list is printed, so one copy serves hitting and
    // pitching. After 1 hit in 4 at bats and then 3 in 4, the second row shows 3 hits and 4 at
    // bats but the average of 4 / 8, 0.5.
    row.values[kAverage] = entry.to_date.values[kAverage];
    row.values[kEra] = entry.to_date.values[kEra];
    out += log_line(list_kind, entry.date, entry.line.position, row);
  }
  out += log_line(list_kind, kSeasonLabel, log.season.position, log.season);
  return out;
}

// The five leading fields must keep the order of the header in game_log_csv. The game comes as
// text so that the season line can leave it empty.
std::vector<std::string> log_fields(const std::string& team, const std::string& game, const std::string& date,
                                    const std::string& player, const std::string& position,
                                    const std::vector<ExportColumn>& columns, const ExportRow& line,
                                    const ExportRow& to_date) {
  std::vector<std::string> fields = {csv_text(team), game, csv_text(date), csv_text(player), csv_text(position)};
  for (const ExportColumn& column : columns) {
    const ExportRow& source = is_to_date(column) ? to_date : line;
    fields.push_back(column_text(column, column_value(column, source)));
  }
  return fields;
}

// Each member starts with a comma, so the caller must already have written one member of the same
// object.
std::string json_members(const std::vector<ExportColumn>& columns, const ExportRow& line, const ExportRow& to_date) {
  std::string out;
  for (const ExportColumn& column : columns) {
    const ExportRow& source = is_to_date(column) ? to_date : line;
    out += ", " + json_string(column.key) + ": " + json_figure(column, column_value(column, source));
  }
  return out;
}

}  // namespace

// Compares the pointers, not the text they point to; a copied column keeps its pointer and still
// matches.
bool is_to_date(const ExportColumn& column) {
  return column.key == kAverageToDate.key || column.key == kEraToDate.key;
}

std::vector<ExportColumn> log_list_columns(ListKind list_kind) {
  std::vector<ExportColumn> columns;
  if (list_kind == kPitchingList) {
    counted(columns, kEarnedRuns, kPitcherWalks);
    columns.push_back(kEraToDate);
  } else {
    counted(columns, kHits, kSacrificeFlies);
    columns.push_back(kAverageToDate);
  }
  return columns;
}

std::vector<ExportColumn> game_log_columns(bool pitcher) {
  std::vector<ExportColumn> columns;
  counted(columns, kHits, kSacrificeFlies);
  if (pitcher) counted(columns, kEarnedRuns, kPitcherWalks);
  columns.push_back(kAverageToDate);
  if (pitcher) columns.push_back(kEraToDate);
  return columns;
}

std::string game_log_text(const std::vector<GameLog>& logs) {
  std::string out;
  for (const GameLog& log : logs) {
    if (!out.empty()) out += '\n';
    out += log_list_text(log, kHittingList);
    if (log.pitcher) out += '\n' + log_list_text(log, kPitchingList);
  }
  return out;
}

std::string game_log_csv(const std::vector<GameLog>& logs) {
  // One header serves all the logs, so a single pitcher among them gives every row the pitching
  // columns, hitters included.
  bool pitcher = false;
  for (const GameLog& log : logs) pitcher = pitcher || log.pitcher;
  const std::vector<ExportColumn> columns = with_outs(game_log_columns(pitcher));
  std::vector<std::string> header = {"Team", "Game", "Date", "Name", "Position"};
  for (const ExportColumn& column : columns) header.push_back(column.heading);
  std::string out = csv_record(header);
  for (const GameLog& log : logs) {
    for (const GameLogEntry& entry : log.games)
      out += csv_record(log_fields(log.team, std::to_string(entry.game), entry.date, log.player, entry.line.position,
                                   columns, entry.line, entry.to_date));
    // The season line: no game number, and "Season" for its date.
    out += csv_record(log_fields(log.team, "", kSeasonLabel, log.player, log.season.position, columns, log.season,
                                 log.season));
  }
  return out;
}

std::string game_log_json(const std::vector<GameLog>& logs) {
  std::string out = "{\"report\": \"player\",\n \"logs\": [";
  for (std::size_t i = 0; i < logs.size(); ++i) {
    const GameLog& log = logs[i];
    // Chosen for each log, unlike the CSV: every player is an object of his own, so a hitter has
    // no pitching members.
    const std::vector<ExportColumn> columns = with_outs(game_log_columns(log.pitcher));
    out += i ? ",\n  " : "\n  ";
    out += "{\"team\": " + json_string(log.team) + ", \"player\": " + json_string(log.player) +
           ", \"pitcher\": " + (log.pitcher ? "true" : "false") + ",\n   \"games\": [";
    for (std::size_t g = 0; g < log.games.size(); ++g) {
      const GameLogEntry& entry = log.games[g];
      out += g ? ",\n    " : "\n    ";
      out += "{\"game\": " + std::to_string(entry.game) + ", \"date\": " + json_string(entry.date) +
             ", \"position\": " + json_string(entry.line.position) + json_members(columns, entry.line, entry.to_date) +
             "}";
    }
    out += log.games.empty() ? "]" : "\n   ]";
    out += ",\n   \"season\": {\"position\": " + json_string(log.season.position) +
           json_members(columns, log.season, log.season) + "}}";
  }
  out += logs.empty() ? "]" : "\n ]";
  return out + "}\n";
}

// No to-date column is added: the figures are those of one game, which is why DatesWriter hands
// json_members the same row twice.
std::vector<ExportColumn> date_columns() {
  std::vector<ExportColumn> columns;
  counted(columns, kHits, kEra);
  return columns;
}

DatesWriter::DatesWriter(Format format, const std::string& team, StreamOutput& out)
    : format_(format), team_(team), out_(out), columns_(with_outs(date_columns())) {
  switch (format_) {
    case Format::kText:
      out_.append(display_text(" Game Dates of " + team_) + "\n\n");
      out_.append(" Game Date       Players Hits ABs  RBIs HRs  RSs  AVE   ERs  IPs  ERA\n");
      break;
    case Format::kCsv: {
      std::vector<std::string> header = {"Team", "Game", "Date", "Players"};
      for (const ExportColumn& column : columns_) header.push_back(column.heading);
      out_.append(csv_record(header));
      break;
    }
    case Format::kJson: out_.append("{\"report\": \"dates\", \"team\": " + json_string(team_) + ",\n \"games\": ["); break;
  }
}

void DatesWriter::add(const DateLine& line) {
  switch (format_) {
    case Format::kText: {
      const auto& v = line.totals.values;
      auto wide = [](float value) { return static_cast<double>(value); };
      char numbers[160];
      // A whole-number format would lose the outs after the point, so innings go in as a string
      // such as 91.2.
      const std::string innings = column_text(stat_export_column(kInnings), v[kInnings]);
      // AVE and ERA are printed straight from the sums, where add_line leaves 0 without a divisor,
      // so a game without at bats shows 0.000. CSV goes through column_value and leaves that field
      // empty.
      std::snprintf(numbers, sizeof numbers, "%7zu|%4.0f|%4.0f|%4.0f|%4.0f|%4.0f|%5.3f|%4.0f|%4s|%6.3f|",
                    line.players, wide(v[kHits]), wide(v[kAtBats]), wide(v[kRbis]), wide(v[kHomeRuns]),
                    wide(v[kRunsScored]), wide(v[kAverage]), wide(v[kEarnedRuns]), innings.c_str(), wide(v[kEra]));
      char start[48];
      std::snprintf(start, sizeof start, " %4zu ", line.game);
      // The size test before the padding matters because sizes are unsigned: for 14 bytes, 10 - 14
      // would wrap to a huge count.
      const std::string date = display_text(line.date);
      // Dates are at most 14 bytes; the column is 10 wide, as the screen's names.
      out_.append(start + date + std::string(date.size() < 10 ? 10 - date.size() : 0, ' ') + " " + numbers + "\n");
      break;
    }
    case Format::kCsv: {
      std::vector<std::string> fields = {csv_text(team_), std::to_string(line.game), csv_text(line.date),
                                         std::to_string(line.players)};
      for (const ExportColumn& column : columns_)
        fields.push_back(column_text(column, column_value(column, line.totals)));
      out_.append(csv_record(fields));
      break;
    }
    case Format::kJson:
      out_.append((lines_ ? ",\n  " : "\n  ") + std::string("{\"game\": ") + std::to_string(line.game) +
                  ", \"date\": " + json_string(line.date) + ", \"players\": " + std::to_string(line.players) +
                  json_members(columns_, line.totals, line.totals) + "}");
      break;
  }
  // Raised last, so that the JSON branch still sees 0 at the first game and leaves out the comma.
  ++lines_;
}

// Call it once, after the last add: the JSON array and object stay open until then. CSV needs no
// ending.
void DatesWriter::finish() {
  if (format_ == Format::kText && lines_ == 0) out_.append(" (no games)\n");
  if (format_ == Format::kJson) out_.append(lines_ == 0 ? "]}\n" : "\n ]}\n");
}

}  // namespace dugout

/*
 * Turns a report into CSV text: a header record, then one record for each row of the report's
 * first list. csv_report collects plain values, and csv_record alone adds commas, quotes and line
 * ends through csv_field, so values must be passed in unquoted.
 */
#include "reports/export_csv.h"

#include "base/cp437.h"
#include "base/formula_guard.h"

namespace dugout {

// Converted first and guarded second, so the guard judges the text the spreadsheet will see.
std::string csv_text(const std::string& bytes) { return formula_guarded(display_text(bytes)); }

std::string csv_field(const std::string& text) {
  // Blanks at either end are quoted: a reader (dugout-import among them)
  // drops those of a plain field, as spreadsheets leave them.
  const bool blank_end = !text.empty() && (text.front() == ' ' || text.front() == '\t' || text.back() == ' ' ||
                                           text.back() == '\t');
  if (!blank_end && text.find_first_of(",\"\r\n") == std::string::npos) return text;
  // Quotes inside are doubled: 6" bat becomes "6"" bat".
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string csv_record(const std::vector<std::string>& fields) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += ',';
    out += csv_field(fields[i]);
  }
  out += "\r\n";
  return out;
}

std::string csv_report(const ExportReport& report) {
  if (report.lists.empty()) return "";
  // With more than one list the columns come from all_columns, but the rows still come from the
  // first.
  const bool both = report.lists.size() > 1;
  const ExportList& list = report.lists.front();
  const std::vector<ExportColumn> columns = with_outs(both ? all_columns() : list_columns(list.list_kind));
  // Decides the Date column for header and rows alike; the two must agree or every later value
  // shifts.
  const bool dated = report.kind == ReportKind::kBox;

  std::vector<std::string> header = {"Team"};
  if (dated) header.push_back("Date");
  header.insert(header.end(), {"Name", "Position"});
  for (const ExportColumn& column : columns) header.push_back(column.heading);
  std::string out = csv_record(header);

  for (const ExportRow& row : list.rows) {
    std::vector<std::string> fields = {csv_text(list.league ? row.team : report.team)};
    if (dated) fields.push_back(csv_text(report.date));
    fields.push_back(csv_text(row.name));
    fields.push_back(csv_text(row.position));
    for (const ExportColumn& column : columns) {
      fields.push_back(column_text(column, column_value(column, row)));
    }
    out += csv_record(fields);
  }
  return out;
}

}  // namespace dugout

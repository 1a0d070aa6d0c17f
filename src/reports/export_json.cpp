/*
 * Writes a report as JSON text by joining strings from the inside out: json_report holds list
 * documents, and these hold players and totals. member joins a key to a value that must be JSON
 * already, so texts pass through json_string and figures through json_figure first. A player's
 * missing figure is written as null, not dropped, so all players of one list have the same keys.
 */
#include "reports/export_json.h"

#include <cstdio>

#include "base/cp437.h"
#include "reports/export_number.h"

namespace dugout {

namespace {

const char* kind_name(ReportKind kind) {
  switch (kind) {
    case ReportKind::kBox: return "box";
    case ReportKind::kSeason: return "season";
    case ReportKind::kTeamLeaders: return "team leaders";
    case ReportKind::kLeagueLeaders: return "league leaders";
  }
  return "";
}

std::string member(const char* key, const std::string& value) { return json_string(key) + ": " + value; }

std::string player(const ExportList& list, const ExportRow& row) {
  std::string out = "{" + member("name", json_string(row.name)) + ", " + member("position", json_string(row.position));
  if (list.league) out += ", " + member("team", json_string(row.team));
  // with_outs puts the outs directly after the innings, both read from the same stored value:
  // innings of "91.2" are followed by 275, which is 91 * 3 + 2.
  for (const ExportColumn& column : with_outs(list_columns(list.list_kind)))
    out += ", " + member(column.key, json_figure(column, column_value(column, row)));
  return out + "}";
}

std::string totals(const ExportList& list) {
  const ReportTotals sums = list_totals(list);
  std::string out = "{";
  bool first = true;
  for (const ExportColumn& column : with_outs(list_columns(list.list_kind))) {
    // Derived rates have no total and are left out here, not written as null. The first column
    // written, not the first looked at, decides where the commas go.
    if (column.stat < 0) continue;
    if (!first) out += ", ";
    first = false;
    out += member(column.key, json_figure(column, totals_value(column, sums)));
  }
  return out + "}";
}

std::string list_document(const ExportList& list) {
  std::string out = "{" + member("list", json_string(list.list_kind == kPitchingList ? "pitching" : "hitting"));
  out += ", " + member("layout", json_string(list.league ? "league" : "team"));
  out += ",\n   \"players\": [";
  for (std::size_t i = 0; i < list.rows.size(); ++i) {
    out += i ? ",\n    " : "\n    ";
    out += player(list, list.rows[i]);
  }
  out += list.rows.empty() ? "]" : "\n   ]";
  if (!list.league) out += ",\n   " + member("totals", totals(list));
  return out + "}";
}

}  // namespace

std::string json_string(const std::string& bytes) {
  const std::string text = display_text(bytes);
  std::string out = "\"";
  for (char c : text) {
    // Where char is signed, the bytes of a multi-byte character are negative and would pass the
    // test for control characters below. As unsigned values they are copied unchanged, which JSON
    // allows for UTF-8.
    const auto b = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (b < 0x20) {
      char escape[8];
      // A tab becomes a backslash, u and 0009: six characters and the closing null, which fit the
      // buffer of eight.
      std::snprintf(escape, sizeof escape, "\\u%04x", b);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string json_number(std::optional<float> value) {
  if (!value) return "null";
  const std::string text = number_text(*value);
  return text.empty() ? "null" : text;
}

std::string json_figure(const ExportColumn& column, std::optional<float> value) {
  // The text is already rounded to the column's places, so an average of 0.28125 goes out as the
  // number 0.281.
  const std::string text = column_text(column, value);
  if (text.empty()) return "null";
  // 91.2 innings are no number 91.2: the notation is a text, the outs beside it the number.
  return column.form == ColumnForm::kInnings ? "\"" + text + "\"" : text;
}

std::string json_report(const ExportReport& report) {
  std::string out = "{" + member("report", json_string(kind_name(report.kind)));
  if (report.kind != ReportKind::kLeagueLeaders) out += ",\n " + member("team", json_string(report.team));
  if (report.kind == ReportKind::kBox) out += ",\n " + member("date", json_string(report.date));
  if (report.kind == ReportKind::kTeamLeaders || report.kind == ReportKind::kLeagueLeaders)
    out += ",\n " + member("sorted_by", "{" + member("column", std::to_string(report.sort_column)) + ", " +
                                            member("label", json_string(stat_label(report.sort_column))) + "}");
  // A season report has this member even when no name was left out; the array is then empty.
  if (report.kind == ReportKind::kSeason) {
    std::string names = "[";
    for (std::size_t i = 0; i < report.left_out.size(); ++i) names += (i ? ", " : "") + json_string(report.left_out[i]);
    out += ",\n " + member("left_out", names + "]");
  }
  out += ",\n \"lists\": [";
  for (std::size_t i = 0; i < report.lists.size(); ++i) {
    out += i ? ",\n  " : "\n  ";
    out += list_document(report.lists[i]);
  }
  out += report.lists.empty() ? "]" : "\n ]";
  return out + "}\n";
}

}  // namespace dugout

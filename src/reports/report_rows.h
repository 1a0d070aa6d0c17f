// The texts of a report page, built as strings so that they can be checked
// without a screen: the title and header lines, the team and league row forms
// and the running totals line. The report printer only places them; the text
// export prints them one list after the other instead of in pages of 16.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "model/globals.h"
#include "reports/list_kind.h"

namespace dugout {

// The exporters' plain rows and lists (reports/export_table.h, which stands on
// this header), printed by text_list.
struct ExportRow;
struct ExportList;
struct ExportReport;

// One row of a report page, gathered from the column-major team page.
struct ReportRow {
  std::string_view name;
  std::string_view position;
  std::string_view team;  // only the league form shows it
  std::array<float, kStats> values{};
};

// Row r of a team page (name, position, lteam and the 16 values).
ReportRow page_row(const TeamPage& page, int r);

// An exported row as the row formatters take it.
ReportRow report_row(const ExportRow& row);

// Running sums of one report call, one single-precision slot per stat column.
using ReportTotals = std::array<float, kStats>;

std::string team_title(ListKind list_kind, std::string_view team);  // " Team Roster ... for ..."
std::string date_label(std::string_view date);                  // "Date ..."
std::string page_label(int page_count);                         // "Page N"
std::string league_title(ListKind list_kind);                        // " League Leaders ..."
const char* team_header(ListKind list_kind);
std::string league_header(ListKind list_kind);  // the league header with its leading blank

// The screen prints innings as a whole number ("%4.0lf"); the texts of our
// own beside its reports (a game log) print them in baseball notation in
// the same cell ("%4s": 91.2).
enum class InningsCell { kScreen, kNotation };

std::string team_row_text(ListKind list_kind, const ReportRow& row, InningsCell innings = InningsCell::kScreen);
std::string league_row_text(ListKind list_kind, const ReportRow& row);

// Adds the row's counted columns (0 to 9 hitting, 11 to 14 pitching) into the sums.
void add_to_totals(ListKind list_kind, const ReportRow& row, ReportTotals& sums);
void add_to_totals(ListKind list_kind, const std::array<float, kStats>& values, ReportTotals& sums);

// Stores the total AVE (slot 10) or ERA (slot 15) of the sums, as long as
// its divisor sum is not 0: as the totals line works it out.
void finish_totals(ListKind list_kind, ReportTotals& sums);

// The totals line from the sums; stores the total AVE (slot 10) or ERA
// (slot 15) first, as long as its divisor sum is not 0.
std::string totals_line_text(ListKind list_kind, ReportTotals& sums);

// The sort label of a stat column as the Leader Menu shows it, without the full stop.
std::string stat_label(int column);

// The lines of one list: title line (the title, and at the screen's
// column 45 the date of a box score or "Totals"; a leader list then names
// its stat and who qualifies), a blank line, the column
// header, every row and, in the team layout, the totals line.
std::string text_list(const ExportReport& report, const ExportList& list);

// Every list of the report, separated by blank lines.
std::string text_report(const ExportReport& report);

}  // namespace dugout

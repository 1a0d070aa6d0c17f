#include "reports/export_text.h"

#include <cstdint>

#include "base/cp437.h"
#include "base/utf8.h"

namespace dugout {

namespace {

// The screen writes the title at column 2 and the date or "Totals" at
// column 45; the text keeps that spacing with column 2 as its first column.
constexpr std::size_t kDateOffset = 45 - 2;

void line(std::string& out, const std::string& bytes) {
  out += display_text(bytes);
  out += '\n';
}

bool is_box(const ExportReport& report) { return report.kind == ReportKind::kBox; }

// A leader list's title names what it is sorted by, and who qualifies: the
// screen shows the stat menu's choice just before, the text has no menu.
std::string sorted_by(const ExportReport& report) {
  if (report.kind != ReportKind::kTeamLeaders && report.kind != ReportKind::kLeagueLeaders) return "";
  return "  by " + stat_label(report.sort_column) + (report.rule.empty() ? "" : ", " + report.rule);
}

}  // namespace

std::string text_list(const ExportReport& report, const ExportList& list) {
  std::string out;
  if (list.league) {
    line(out, league_title(list.list_kind) + sorted_by(report));
    out += '\n';
    line(out, league_header(list.list_kind));
    for (const ExportRow& row : list.rows) line(out, league_row_text(list.list_kind, report_row(row)));
    return out;
  }
  std::string title = team_title(list.list_kind, report.team);
  if (title.size() < kDateOffset) title.resize(kDateOffset, ' ');
  title += is_box(report) ? date_label(report.date) : std::string("Totals");
  title += sorted_by(report);
  line(out, title);
  out += '\n';
  line(out, team_header(list.list_kind));
  ReportTotals sums{};
  for (const ExportRow& row : list.rows) {
    const ReportRow shown = report_row(row);
    line(out, team_row_text(list.list_kind, shown));
    add_to_totals(list.list_kind, shown, sums);
  }
  line(out, totals_line_text(list.list_kind, sums));
  return out;
}

std::string text_report(const ExportReport& report) {
  std::string out;
  for (std::size_t i = 0; i < report.lists.size(); ++i) {
    if (i) out += '\n';
    out += text_list(report, report.lists[i]);
  }
  return out;
}

}  // namespace dugout

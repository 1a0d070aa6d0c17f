/*
 * Builds the lines of a report as strings: titles, headers, rows and totals, for the hitting and
 * the pitching form. Page rows and exported rows are both turned into a ReportRow, which the row
 * formatters print and add_to_totals sums. text_list puts a whole list together from these pieces,
 * and text_report joins the lists. Fields are padded while the text is still in stored bytes, and
 * line() converts it last. The sums belong to the caller and must start at zero for each list.
 */
#include "reports/report_rows.h"

#include <cstdarg>
#include <cstdio>

#include "base/cp437.h"
#include "base/text_format.h"
#include "model/name_field.h"
#include "model/stat_columns.h"
#include "reports/export_table.h"

namespace dugout {

namespace {

// The spacing inside these texts is what lines the labels up over the
// number columns of the rows below them; it must not be tidied.
constexpr char str[2][15] = {"Hitting", "Pitching"};
constexpr char head_str[2][80] = {
    " Name      Pos Hits ABs  RBIs HRs  SOs  BBs  2Bs  3Bs  RSs  SFs  AVE",
    " Name      Pos ERs  IPs  SOs  BBs  ERA"};
constexpr char lead_str[2][80] = {
    " Name       Team     Pos HitsABs RBIsHRs SOs BBs 2Bs 3Bs RSs SFs AVE",
    " Name       Team     Pos ERs  IPs  SOs  BBs  ERA"};

// Both ranges include their last column and leave out the averages: hitting counts are 0 to 9 with
// AVE in 10, pitching counts 11 to 14 with ERA in 15.
constexpr int kHittingFirst = kHits;
constexpr int kHittingLast = kSacrificeFlies;
constexpr int kPitchingFirst = kEarnedRuns;
constexpr int kPitchingLast = kPitcherWalks;

// Table rows are chosen by flag_list; anything but 1 reads as hitting, so a
// stray flag value can never index past the tables.
int kind(ListKind list_kind) { return list_kind == kPitchingList ? kPitchingList : kHittingList; }

int first_counted(ListKind list_kind) { return kind(list_kind) == kPitchingList ? kPitchingFirst : kHittingFirst; }
int last_counted(ListKind list_kind) { return kind(list_kind) == kPitchingList ? kPitchingLast : kHittingLast; }

// printf onto the end of `out`.
__attribute__((format(printf, 2, 3))) void append(std::string& out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  append_vformat(out, format, args);
  va_end(args);
}

// The precision in "%.*s" takes an int. It also keeps printf inside the view, which need not end
// in a NUL.
int width(std::string_view text) { return static_cast<int>(text.size()); }

double wide(float value) { return static_cast<double>(value); }

}  // namespace

ReportRow page_row(const TeamPage& page, int r) {
  // The texts of a ReportRow are views, not copies, so the row must not be used after the page is
  // changed or gone.
  ReportRow row;
  row.name = name_text(page.name[r]);
  row.position = name_text(page.position[r]);
  row.team = name_text(page.lteam[r]);
  for (int c = 0; c < kStats; ++c) row.values[c] = page.data[c][r];
  return row;
}

ReportRow report_row(const ExportRow& row) {
  ReportRow out;
  out.name = row.name;
  out.position = row.position;
  out.team = row.team;
  out.values = row.values;
  return out;
}

std::string team_title(ListKind list_kind, std::string_view team) {
  std::string out;
  // Fixed text and the two padded fields make at least 13 + 10 + 5 + 10 = 38 characters; a longer
  // team name is not cut but lengthens the title.
  append(out, " Team Roster %-10s for %-10.*s", str[kind(list_kind)], width(team), team.data());
  return out;
}

std::string date_label(std::string_view date) {
  std::string out;
  append(out, "Date %-10.*s", width(date), date.data());
  return out;
}

std::string page_label(int page_count) {
  std::string out;
  append(out, "Page %d", page_count);
  return out;
}

std::string league_title(ListKind list_kind) {
  std::string out;
  append(out, " League Leaders %s", str[kind(list_kind)]);
  return out;
}

const char* team_header(ListKind list_kind) { return head_str[kind(list_kind)]; }

std::string league_header(ListKind list_kind) {
  std::string out;
  append(out, " %s", lead_str[kind(list_kind)]);
  return out;
}

namespace {

// The value cells of a row: the counted columns, then AVE or ERA. The team
// and the league forms differ only in these widths.
struct ValueFormats {
  const char* hitting_count;
  const char* pitching_count;
  const char* average;
  const char* era;
};
// These widths are minimums that pad and never cut. Three decimals already take five characters,
// as in 0.300, so the 4 and the 2 in front of ".3lf" add no blanks; only "%6.3lf" pads such a
// value.
constexpr ValueFormats kTeamValues = {"%4.0lf|", "%4.0lf|", "%4.3lf|", "%6.3lf|"};
constexpr ValueFormats kLeagueValues = {"%3.0lf|", "%4.0lf|", "%4.3lf|", "%2.3lf|"};

void append_values(std::string& out, ListKind list_kind, const ReportRow& row, const ValueFormats& formats,
                   InningsCell innings = InningsCell::kScreen) {
  const bool pitching = kind(list_kind) == kPitchingList;
  const int first = pitching ? kPitchingFirst : kHittingFirst;
  const int last = pitching ? kPitchingLast : kHittingLast;
  for (int c = first; c <= last; ++c) {
    // A value that is no count of innings keeps the screen's number.
    const std::string notation =
        c == kInnings && innings == InningsCell::kNotation ? column_text(stat_export_column(kInnings), row.values[c]) : "";
    // Notation takes the same four-character cell as the number it replaces, so the bars stay in
    // line. An empty notation means the number is printed instead.
    if (!notation.empty()) append(out, "%4s|", notation.c_str());
    else append(out, pitching ? formats.pitching_count : formats.hitting_count, wide(row.values[c]));
  }
  if (pitching)
    append(out, formats.era, wide(row.values[kEra]));
  else
    append(out, formats.average, wide(row.values[kAverage]));
}

}  // namespace

std::string team_row_text(ListKind list_kind, const ReportRow& row, InningsCell innings) {
  std::string out;
  append(out, " %-10.*s", width(row.name), row.name.data());
  // The position is set right in two characters, so "P" prints as "| P|"; a longer one is printed
  // whole and pushes the values along.
  append(out, "|%2.*s|", width(row.position), row.position.data());
  append_values(out, list_kind, row, kTeamValues, innings);
  return out;
}

std::string league_row_text(ListKind list_kind, const ReportRow& row) {
  std::string out;
  append(out, " %-10.*s %-10.*s|%2.*s|", width(row.name), row.name.data(), width(row.team), row.team.data(),
         width(row.position), row.position.data());
  append_values(out, list_kind, row, kLeagueValues);
  return out;
}

void add_to_totals(ListKind list_kind, const ReportRow& row, ReportTotals& sums) {
  add_to_totals(list_kind, row.values, sums);
}

void add_to_totals(ListKind list_kind, const std::array<float, kStats>& values, ReportTotals& sums) {
  // The average slots are left alone, since averages cannot be added up; finish_totals works them
  // out from the summed counts.
  for (int c = first_counted(list_kind); c <= last_counted(list_kind); ++c) sums[c] += values[c];
}

void finish_totals(ListKind list_kind, ReportTotals& sums) {
  if (kind(list_kind) == kPitchingList) {
    // With no innings the slot keeps what it held, which is 0 for sums that started at zero.
    if (sums[kInnings] != 0.0f) sums[kEra] = earned_run_average(sums[kEarnedRuns], sums[kInnings]);
  } else if (sums[kAtBats] != 0.0f) {
    // Dividing the sums weighs each player by his at-bats: 1 for 2 and 0 for 8 make 1 for 10, or
    // .100, not the .250 that the mean of the two averages would give.
    sums[kAverage] = batting_average(sums[kHits], sums[kAtBats]);
  }
}

std::string totals_line_text(ListKind list_kind, ReportTotals& sums) {
  // These 14 characters match a team row's blank, ten-character name, bar and two-character
  // position, so the first bar below falls under the row's second one.
  std::string out = " Totals       ";
  for (int c = first_counted(list_kind); c <= last_counted(list_kind); ++c) append(out, "|%4.0lf", wide(sums[c]));
  // Writes the average into the caller's sums as well, in a slot that the counts printed above do
  // not use.
  finish_totals(list_kind, sums);
  if (kind(list_kind) == kPitchingList) append(out, "|%6.3lf|", wide(sums[kEra]));
  else append(out, "|%4.3lf|", wide(sums[kAverage]));
  return out;
}

std::string stat_label(int column) {
  // The column is used as an index into kStatLabels, so one out of range gives an empty label
  // instead.
  if (column < 0 || column >= kStats) return "";
  std::string label = kStatLabels[column].sort;
  if (!label.empty() && label.back() == '.') label.pop_back();
  return label;
}

namespace {

// The screen writes the title at column 2 and the date or "Totals" at
// column 45; the text keeps that spacing with column 2 as its first column.
constexpr std::size_t kDateOffset = 45 - 2;

void line(std::string& out, const std::string& bytes) {
  // Conversion has to wait until the line is complete: printf pads by bytes, and a stored
  // character is one byte but may take several in UTF-8.
  out += display_text(bytes);
  out += '\n';
}

// A leader list's title names what it is sorted by, and who qualifies: the
// screen shows the stat menu's choice just before, the text has no menu.
std::string sorted_by(const ExportReport& report) {
  if (report.kind != ReportKind::kTeamLeaders && report.kind != ReportKind::kLeagueLeaders) return "";
  return "  by " + stat_label(report.sort_column) + (report.rule.empty() ? "" : ", " + report.rule);
}

}  // namespace

std::string text_list(const ExportReport& report, const ExportList& list) {
  std::string out;
  // League lists end here without a totals line.
  if (list.league) {
    line(out, league_title(list.list_kind) + sorted_by(report));
    out += '\n';
    line(out, league_header(list.list_kind));
    for (const ExportRow& row : list.rows) line(out, league_row_text(list.list_kind, report_row(row)));
    return out;
  }
  std::string title = team_title(list.list_kind, report.team);
  // Pads a title of 38 characters to 43, so that the date or "Totals" starts at the same place in
  // every list whose title is no longer than that.
  if (title.size() < kDateOffset) title.resize(kDateOffset, ' ');
  title += report.kind == ReportKind::kBox ? date_label(report.date) : std::string("Totals");
  title += sorted_by(report);
  line(out, title);
  out += '\n';
  line(out, team_header(list.list_kind));
  ReportTotals sums{};
  for (const ExportRow& row : list.rows) {
    const ReportRow shown = report_row(row);
    // Without an innings argument the row prints whole innings, in the same form as the totals
    // line below.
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

// A report as plain data for the exporters (text, CSV, JSON, web page): the
// rows in use of a filled team page, gathered once so that every format
// shows the same rows, plus the figures a spreadsheet wants that the screen
// never showed.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/globals.h"
#include "model/stat_columns.h"
#include "reports/report_rows.h"

namespace dugout {

struct ExportRow {
  std::string name;      // the bytes of the name field's text, as stored
  std::string position;
  std::string team;      // the row's team in a league list, else empty
  std::array<float, kStats> values{};
};

struct ExportList {
  ListKind list_kind = kHittingList;  // kHittingList or kPitchingList
  bool league = false;           // league layout: a team column, no totals line
  std::vector<ExportRow> rows;
};

enum class ReportKind { kBox, kSeason, kTeamLeaders, kLeagueLeaders };

struct ExportReport {
  ReportKind kind = ReportKind::kSeason;
  std::string team;            // empty for the league leaders
  std::string date;            // box scores only
  int sort_column = kNoSort;   // leaders only
  std::string rule;            // leaders: who qualifies, in plain words; empty for everyone
  // Box scores and season lists hold the hitting list (every player) and,
  // unless one list was asked for, the pitching list after it.
  std::vector<ExportList> lists;
  std::vector<std::string> left_out;  // season names the 50-row page had no room for
};

// The non-empty rows of the page in page order, with lteam as the team of
// each row for a league list. A hole in a damaged page is skipped rather
// than taken for the end, so no stored row is lost from an export.
ExportList list_from_page(const TeamPage& page, ListKind list_kind, bool league);

// The totals of a team list as the screen's totals line works them out:
// sums of the counted columns, then the total AVE or ERA.
ReportTotals list_totals(const ExportList& list);

// Figures the screen lacks, each nullopt where its divisor is 0 (or the
// row's values are not finite numbers). Worked out in double precision and
// rounded once to single precision, as AVE and ERA are.
std::optional<float> slugging(const ExportRow& row);         // (H + 2B + 2 x 3B + 3 x HR) / AB
std::optional<float> on_base(const ExportRow& row);          // (H + BB) / (AB + BB + SF)
std::optional<float> on_base_plus_slugging(const ExportRow& row);
std::optional<float> strike_outs_per_nine(const ExportRow& row);  // pitching SOs x 27 / outs
std::optional<float> walks_per_nine(const ExportRow& row);        // pitching BBs x 27 / outs

// A count times nine over the innings, worked out from the outs the innings
// stand for (nearest_outs), never from a rounded figure: ERA from earned
// runs, K/9 from strike-outs. nullopt without outs.
std::optional<float> per_nine(float count, float innings);

// How a column's value is written: a number to its places, innings in
// baseball notation (91.2 is 91 and 2/3, 0.1 one out), or innings as the
// whole number of outs they stand for.
enum class ColumnForm { kNumber, kInnings, kOuts };

// One column of an exported table: a stored stat column, or a worked-out figure.
struct ExportColumn {
  const char* heading;  // plain words, for a spreadsheet's header row
  const char* key;      // JSON member name
  const char* label;    // short label, as the screen's header would print it
  int stat;             // stat column 0 to 15, or -1 for a worked-out figure
  std::optional<float> (*figure)(const ExportRow&);
  int decimals = 0;     // places after the point a reader expects: 0 for counts
  ColumnForm form = ColumnForm::kNumber;
};

// The worked-out figures, each a column of its own for a list sorted by it.
enum class Figure { kSlugging, kOnBase, kOnBasePlusSlugging, kStrikeOutsPerNine, kWalksPerNine };
const ExportColumn& figure_column(Figure figure);

// The stat columns of a list of this kind followed by its worked-out figures.
const std::vector<ExportColumn>& list_columns(ListKind list_kind);
// The columns with the outs (IPOUTS) beside the innings: what CSV and JSON
// carry, so that a program reads the count that 91.2 stands for.
std::vector<ExportColumn> with_outs(const std::vector<ExportColumn>& columns);
// The exported column of stat column 0 to 15.
const ExportColumn& stat_export_column(int stat);
// Every stat column and every figure: the one-row-per-player table of a
// report that holds both lists.
const std::vector<ExportColumn>& all_columns();

// The value of a column for a row: nullopt for a figure without a divisor
// (AVE without at bats and ERA without innings included, whatever the file
// keeps there) and for a stored value that is not a finite number. ERA is
// worked out again from the outs (per_nine), as the other figures are.
std::optional<float> column_value(const ExportColumn& column, const ExportRow& row);

// A value as a reader expects it: counts as whole numbers, rates to their
// column's places ("0.429", "3.86"), innings in baseball notation ("91.2")
// or as outs ("275"); "" for no value.
std::string column_text(const ExportColumn& column, std::optional<float> value);
// The same onto the end of `out`; false (and nothing appended) for no value.
bool append_column_text(std::string& out, const ExportColumn& column, std::optional<float> value);

// The total AVE or ERA of a list's totals, nullopt where its divisor sum is 0.
std::optional<float> totals_value(const ExportColumn& column, const ReportTotals& sums);

}  // namespace dugout

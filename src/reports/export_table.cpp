#include "reports/export_table.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "model/name_field.h"
#include "store/game_line_columns.h"

namespace dugout {

namespace {

double wide(float value) { return static_cast<double>(value); }

// A quotient is given only for a divisor other than 0, and only when it is a
// finite number: a damaged file's NaN or infinity shows as "no figure".
std::optional<float> quotient(double numerator, double divisor) {
  if (divisor == 0.0) return std::nullopt;
  const double q = numerator / divisor;
  if (!std::isfinite(q)) return std::nullopt;
  return static_cast<float>(q);
}

double v(const ExportRow& row, int column) { return wide(row.values[column]); }

}  // namespace

ExportList list_from_page(const TeamPage& page, ListKind list_kind, bool league) {
  ExportList list;
  list.list_kind = list_kind;
  list.league = league;
  for (int r = 0; r < kRows; ++r) {
    if (is_empty_row_name(page.name[r])) continue;
    ExportRow row;
    row.name = std::string(name_text(page.name[r]));
    row.position = std::string(name_text(page.position[r]));
    if (league) row.team = std::string(name_text(page.lteam[r]));
    for (int c = 0; c < kStats; ++c) row.values[c] = page.data[c][r];
    list.rows.push_back(std::move(row));
  }
  return list;
}

ReportTotals list_totals(const ExportList& list) {
  ReportTotals sums{};
  for (const ExportRow& row : list.rows) add_to_totals(list.list_kind, row.values, sums);
  // The one rule of the screen's totals line for the total AVE or ERA.
  finish_totals(list.list_kind, sums);
  return sums;
}

std::optional<float> slugging(const ExportRow& row) {
  const double bases = v(row, kHits) + v(row, kDoubles) + 2.0 * v(row, kTriples) + 3.0 * v(row, kHomeRuns);
  return quotient(bases, v(row, kAtBats));
}

std::optional<float> on_base(const ExportRow& row) {
  return quotient(v(row, kHits) + v(row, kWalks), v(row, kAtBats) + v(row, kWalks) + v(row, kSacrificeFlies));
}

std::optional<float> on_base_plus_slugging(const ExportRow& row) {
  const auto obp = on_base(row);
  const auto slg = slugging(row);
  if (!obp || !slg) return std::nullopt;
  return static_cast<float>(wide(*obp) + wide(*slg));
}

std::optional<float> per_nine(float count, float innings) {
  const long outs = nearest_outs(innings);
  if (outs <= 0) return std::nullopt;
  return quotient(wide(count) * 27.0, static_cast<double>(outs));
}

std::optional<float> strike_outs_per_nine(const ExportRow& row) {
  return per_nine(row.values[kPitcherStrikeOuts], row.values[kInnings]);
}

std::optional<float> walks_per_nine(const ExportRow& row) {
  return per_nine(row.values[kPitcherWalks], row.values[kInnings]);
}

namespace {

// Averages read to three places, as baseball prints them; per-nine figures to two.
constexpr int kRateDecimals = 3;
constexpr int kPerNineDecimals = 2;

const ExportColumn kStatColumns[kStats] = {
    {"Hits", "hits", "Hits", kHits, nullptr},
    {"At bats", "at_bats", "ABs", kAtBats, nullptr},
    {"Runs batted in", "runs_batted_in", "RBIs", kRbis, nullptr},
    {"Home runs", "home_runs", "HRs", kHomeRuns, nullptr},
    {"Strike-outs", "strike_outs", "SOs", kStrikeOuts, nullptr},
    {"Walks", "walks", "BBs", kWalks, nullptr},
    {"Doubles", "doubles", "2Bs", kDoubles, nullptr},
    {"Triples", "triples", "3Bs", kTriples, nullptr},
    {"Runs scored", "runs_scored", "RSs", kRunsScored, nullptr},
    {"Sacrifice flies", "sacrifice_flies", "SFs", kSacrificeFlies, nullptr},
    {"Batting average", "batting_average", "AVE", kAverage, nullptr, kRateDecimals},
    {"Earned runs", "earned_runs", "ERs", kEarnedRuns, nullptr},
    {"Innings pitched", "innings_pitched", "IPs", kInnings, nullptr, 0, ColumnForm::kInnings},
    {"Strike-outs pitched", "pitching_strike_outs", "SOs", kPitcherStrikeOuts, nullptr},
    {"Walks allowed", "pitching_walks", "BBs", kPitcherWalks, nullptr},
    {"Earned run average", "earned_run_average", "ERA", kEra, nullptr, kPerNineDecimals},
};

const ExportColumn kSlugging{"Slugging", "slugging", "SLG", -1, slugging, kRateDecimals};
const ExportColumn kOnBase{"On base without hit by pitch", "on_base", "OBP", -1, on_base, kRateDecimals};
const ExportColumn kOps{"On base plus slugging", "on_base_plus_slugging", "OPS", -1, on_base_plus_slugging,
                        kRateDecimals};
const ExportColumn kStrikeOutsPerNine{"Strike-outs per nine innings", "strike_outs_per_nine", "K/9", -1,
                                      strike_outs_per_nine, kPerNineDecimals};
const ExportColumn kWalksPerNine{"Walks per nine innings", "walks_per_nine", "BB/9", -1, walks_per_nine,
                                 kPerNineDecimals};
// The heading is the name dugout-import and the season file give the count.
const ExportColumn kOuts{"IPOUTS", "outs_pitched", "Outs", kInnings, nullptr, 0, ColumnForm::kOuts};

std::vector<ExportColumn> stat_range(int first, int last) {
  std::vector<ExportColumn> out;
  for (int c = first; c <= last; ++c) out.push_back(kStatColumns[c]);
  return out;
}

}  // namespace

const std::vector<ExportColumn>& list_columns(ListKind list_kind) {
  static const std::vector<ExportColumn> hitting = [] {
    auto out = stat_range(kHits, kAverage);
    out.insert(out.end(), {kSlugging, kOnBase, kOps});
    return out;
  }();
  static const std::vector<ExportColumn> pitching = [] {
    auto out = stat_range(kEarnedRuns, kEra);
    out.insert(out.end(), {kStrikeOutsPerNine, kWalksPerNine});
    return out;
  }();
  return list_kind == kPitchingList ? pitching : hitting;
}

std::vector<ExportColumn> with_outs(const std::vector<ExportColumn>& columns) {
  std::vector<ExportColumn> out;
  for (const ExportColumn& column : columns) {
    out.push_back(column);
    if (column.form == ColumnForm::kInnings) out.push_back(kOuts);
  }
  return out;
}

const ExportColumn& stat_export_column(int stat) { return kStatColumns[stat]; }

const ExportColumn& figure_column(Figure figure) {
  switch (figure) {
    case Figure::kSlugging: return kSlugging;
    case Figure::kOnBase: return kOnBase;
    case Figure::kOnBasePlusSlugging: return kOps;
    case Figure::kStrikeOutsPerNine: return kStrikeOutsPerNine;
    case Figure::kWalksPerNine: return kWalksPerNine;
  }
  return kSlugging;
}

const std::vector<ExportColumn>& all_columns() {
  static const std::vector<ExportColumn> all = [] {
    auto out = stat_range(kHits, kEra);
    out.insert(out.end(), {kSlugging, kOnBase, kOps, kStrikeOutsPerNine, kWalksPerNine});
    return out;
  }();
  return all;
}

std::optional<float> column_value(const ExportColumn& column, const ExportRow& row) {
  if (column.figure) return column.figure(row);
  // Without a divisor the file keeps whatever AVE or ERA it had (0, or the
  // sum of stored ones): no figure a reader should take for one.
  if (column.stat == kAverage && row.values[kAtBats] == 0.0f) return std::nullopt;
  if (column.stat == kEra) return per_nine(row.values[kEarnedRuns], row.values[kInnings]);
  const float value = row.values[column.stat];
  if (!std::isfinite(value)) return std::nullopt;
  return value;
}

namespace {

// `value` (finite, not whole) to `places` places after the point, rounded
// as printf's "%.*f" rounds it (the exact binary value, a tie to even),
// onto `out`: a float is a whole number of 2^-149ths, and with up to nine
// places the digits are a 64-bit division. False where it is too large.
bool append_fixed(std::string& out, float value, int places) {
  static constexpr std::uint64_t kTens[] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
  if (places < 0 || places > 9) return false;
  const auto bits = std::bit_cast<std::uint32_t>(value);
  const bool negative = (bits >> 31) != 0;
  const int exponent = static_cast<int>((bits >> 23) & 0xFF);
  std::uint64_t mantissa = bits & 0x7FFFFF;
  int shift = 149;  // value = mantissa / 2^shift
  if (exponent != 0) {
    mantissa |= std::uint64_t{1} << 23;
    shift = 150 - exponent;
  }
  if (shift <= 0) return false;
  const std::uint64_t scaled = mantissa * kTens[places];  // below 2^54
  std::uint64_t digits = 0;
  if (shift < 64) {
    digits = scaled >> shift;
    const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    if (rest > half || (rest == half && (digits & 1) != 0)) ++digits;
  }
  char buffer[32];
  const auto end = std::to_chars(buffer, buffer + sizeof buffer, digits).ptr;
  const auto length = static_cast<std::size_t>(end - buffer);
  const auto fraction = static_cast<std::size_t>(places);
  // -0 and a negative value rounded to zero both read as plain nought.
  if (negative && digits != 0) out += '-';
  if (length <= fraction) {
    out += '0';
    if (fraction > 0) out += '.';
    out.append(fraction - length, '0');
    out.append(buffer, length);
    return true;
  }
  out.append(buffer, length - fraction);
  if (fraction > 0) {
    out += '.';
    out.append(buffer + length - fraction, fraction);
  }
  return true;
}

}  // namespace

bool append_column_text(std::string& out, const ExportColumn& column, std::optional<float> value) {
  if (!value || !std::isfinite(*value)) return false;
  if (column.form != ColumnForm::kNumber) {
    const long outs = nearest_outs(*value);
    if (outs < 0) return false;
    if (column.form == ColumnForm::kOuts) {
      out += std::to_string(outs);
    } else {
      out += std::to_string(outs / 3);
      out += '.';
      out += static_cast<char>('0' + outs % 3);
    }
    return true;
  }
  char buffer[64];
  // Most figures are whole numbers (the counts): their digits and the
  // places' noughts, as printf's "%.*f" writes them; -0 as plain nought.
  constexpr float kWholeDigits = 1e15f;
  if (*value == std::trunc(*value) && std::fabs(*value) < kWholeDigits) {
    const auto whole = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(*value));
    out.append(buffer, static_cast<std::size_t>(whole.ptr - buffer));
    if (column.decimals > 0) {
      out += '.';
      out.append(static_cast<std::size_t>(column.decimals), '0');
    }
    return true;
  }
  if (append_fixed(out, *value, column.decimals)) return true;
  // Exact decimal rounding as printf's "%.*f" does it, without its cost: a
  // site holds a million numbers.
  const auto result =
      std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(*value), std::chars_format::fixed, column.decimals);
  const char* start = buffer;
  // -0 and a negative value rounded to zero both read as plain nought.
  if (*start == '-' && std::string_view(start + 1, result.ptr - start - 1).find_first_not_of("0.") == std::string_view::npos)
    ++start;
  out.append(start, static_cast<std::size_t>(result.ptr - start));
  return true;
}

std::string column_text(const ExportColumn& column, std::optional<float> value) {
  std::string text;
  append_column_text(text, column, value);
  return text;
}

std::optional<float> totals_value(const ExportColumn& column, const ReportTotals& sums) {
  if (column.stat < 0) return std::nullopt;
  if (column.stat == kAverage && sums[kAtBats] == 0.0f) return std::nullopt;
  if (column.stat == kEra) return per_nine(sums[kEarnedRuns], sums[kInnings]);
  if (!std::isfinite(sums[column.stat])) return std::nullopt;
  return sums[column.stat];
}

}  // namespace dugout

// The figures the exports add to the screen's columns, and the columns of
// each exported table.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "model/stat_columns.h"
#include "reports/export_table.h"
#include "store/game_line_columns.h"

namespace dugout {

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

ExportRow row_of(std::vector<std::pair<int, float>> values) {
  ExportRow row;
  row.name = "X";
  for (auto [c, v] : values) row.values[c] = v;
  return row;
}

struct FigureCase {
  const char* what;
  std::optional<float> (*figure)(const ExportRow&);
  std::vector<std::pair<int, float>> values;
  std::optional<double> expected;
};

class Figures : public ::testing::TestWithParam<FigureCase> {};

TEST_P(Figures, WorkedOutOrEmptyWithoutADivisor) {
  const FigureCase& c = GetParam();
  const auto got = c.figure(row_of(c.values));
  if (!c.expected) {
    EXPECT_FALSE(got.has_value()) << c.what;
  } else {
    ASSERT_TRUE(got.has_value()) << c.what;
    EXPECT_FLOAT_EQ(*got, static_cast<float>(*c.expected)) << c.what;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Figures,
    ::testing::Values(
        // 10 hits of which 2 doubles, 1 triple, 3 home runs in 40 at bats: 10 + 2 + 2 + 9 = 23 bases.
        FigureCase{"slugging", slugging, {{kHits, 10}, {kAtBats, 40}, {kDoubles, 2}, {kTriples, 1}, {kHomeRuns, 3}},
                   23.0 / 40},
        FigureCase{"slugging, no at bats", slugging, {{kHits, 0}, {kWalks, 3}}, std::nullopt},
        FigureCase{"on base", on_base, {{kHits, 10}, {kAtBats, 40}, {kWalks, 5}, {kSacrificeFlies, 2}}, 15.0 / 47},
        FigureCase{"on base, walks only", on_base, {{kWalks, 2}}, 1.0},
        FigureCase{"on base, nothing", on_base, {}, std::nullopt},
        FigureCase{"OPS", on_base_plus_slugging, {{kHits, 1}, {kAtBats, 4}, {kWalks, 1}}, 2.0 / 5 + 1.0 / 4},
        FigureCase{"OPS, walks only", on_base_plus_slugging, {{kWalks, 2}}, std::nullopt},
        FigureCase{"strike-outs per nine", strike_outs_per_nine, {{kInnings, 6}, {kPitcherStrikeOuts, 5}}, 7.5},
        FigureCase{"strike-outs per nine, no innings", strike_outs_per_nine, {{kPitcherStrikeOuts, 5}}, std::nullopt},
        FigureCase{"walks per nine", walks_per_nine, {{kInnings, 7}, {kPitcherWalks, 2}}, 18.0 / 7},
        // A batter's strike-outs are not a pitcher's.
        FigureCase{"walks per nine ignore batting walks", walks_per_nine, {{kInnings, 9}, {kWalks, 4}}, 0.0},
        FigureCase{"NaN at bats", slugging, {{kHits, 1}, {kAtBats, kNaN}}, std::nullopt}));

TEST(ExportColumns, EachListTakesItsStatColumnsThenItsFigures) {
  std::vector<std::string> hitting, pitching, all;
  for (const auto& c : list_columns(kHittingList)) hitting.push_back(c.label);
  for (const auto& c : list_columns(kPitchingList)) pitching.push_back(c.label);
  for (const auto& c : all_columns()) all.push_back(c.key);
  EXPECT_EQ(hitting, (std::vector<std::string>{"Hits", "ABs", "RBIs", "HRs", "SOs", "BBs", "2Bs", "3Bs", "RSs", "SFs",
                                               "AVE", "SLG", "OBP", "OPS"}));
  EXPECT_EQ(pitching, (std::vector<std::string>{"ERs", "IPs", "SOs", "BBs", "ERA", "K/9", "BB/9"}));
  EXPECT_EQ(all.size(), 21u);
  EXPECT_EQ(all[15], "earned_run_average");
  EXPECT_EQ(all[16], "slugging");
}

TEST(ExportColumns, AStoredValueThatIsNoNumberHasNoValue) {
  const ExportRow row = row_of({{kHits, kNaN}, {kAtBats, std::numeric_limits<float>::infinity()}, {kRbis, 4}});
  const auto& columns = list_columns(kHittingList);
  EXPECT_FALSE(column_value(columns[0], row).has_value());
  EXPECT_FALSE(column_value(columns[1], row).has_value());
  EXPECT_EQ(column_value(columns[2], row), 4.0f);
}

TEST(ExportTotals, AsTheTotalsLineWorksThemOut) {
  ExportList list;
  list.list_kind = kPitchingList;
  list.rows = {row_of({{kEarnedRuns, 2}, {kInnings, 6}, {kEra, 3}}), row_of({{kEarnedRuns, 1}, {kInnings, 3}})};
  const ReportTotals sums = list_totals(list);
  EXPECT_EQ(sums[kEarnedRuns], 3.0f);
  EXPECT_EQ(sums[kInnings], 9.0f);
  EXPECT_EQ(sums[kEra], 3.0f);  // 3 x 9 / 9, from the sums
}

struct TextCase {
  int column;  // index into all_columns()
  std::optional<float> value;
  const char* text;
};

class ColumnText : public ::testing::TestWithParam<TextCase> {};

TEST_P(ColumnText, AsAReaderExpectsIt) {
  const TextCase& c = GetParam();
  EXPECT_EQ(column_text(all_columns()[c.column], c.value), c.text);
}

// Columns: 0 Hits, 10 AVE, 12 IPs, 15 ERA, 16 SLG, 19 K/9.
INSTANTIATE_TEST_SUITE_P(Cases, ColumnText,
                         ::testing::Values(TextCase{0, 12.0f, "12"}, TextCase{0, -0.0f, "0"},
                                           TextCase{12, 1024.0f, "1024.0"}, TextCase{10, 0.44444445f, "0.444"},
                                           TextCase{10, 1.0f, "1.000"}, TextCase{15, 3.857143f, "3.86"},
                                           TextCase{15, 0.0f, "0.00"}, TextCase{16, 0.3145f, "0.315"},
                                           TextCase{19, 7.5f, "7.50"}, TextCase{15, -0.001f, "0.00"},
                                           TextCase{10, std::nullopt, ""}, TextCase{0, kNaN, ""},
                                           // Whole numbers by their digits, halves to even as printf rounds them.
                                           TextCase{0, -3.0f, "-3"}, TextCase{15, -3.0f, "-3.00"},
                                           TextCase{10, -0.0f, "0.000"}, TextCase{0, 2.5f, "2"}, TextCase{0, 3.5f, "4"},
                                           TextCase{0, 1e16f, "10000000272564224"},
                                           TextCase{0, 123456789.0f, "123456792"}));

// Every kind of value as printf's "%.*f" writes it (but for the sign of a
// nought): random bit patterns, thousandths, and the ties between two
// last places, which go to the even one.
TEST(ColumnText, AsPrintfWritesItForEveryKindOfValue) {
  std::mt19937 random(1993);
  std::vector<float> values;
  for (int i = 0; i < 200000; ++i) {
    const float value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isfinite(value)) values.push_back(value);
  }
  for (int k = -3000; k <= 3000; ++k) values.push_back(static_cast<float>(k) / 1000.0f);
  for (int k = -4000; k <= 4000; ++k) values.push_back(static_cast<float>(k) / 2000.0f);
  for (int k = 0; k < 64; ++k) values.push_back(std::ldexp(1.0f, -k) * 3.0f);
  values.push_back(std::numeric_limits<float>::denorm_min());
  values.push_back(-std::numeric_limits<float>::max());
  for (const int column : {0, 10, 15}) {  // 0, 3 and 2 places
    const ExportColumn& shown = all_columns()[column];
    for (const float value : values) {
      char expected[128];
      std::snprintf(expected, sizeof expected, "%.*f", shown.decimals, static_cast<double>(value));
      std::string want = expected;
      if (want[0] == '-' && want.find_first_not_of("-0.") == std::string::npos) want.erase(0, 1);
      ASSERT_EQ(column_text(shown, value), want) << value << " to " << shown.decimals << " places";
    }
  }
}

TEST(ExportColumns, NoAverageWithoutAtBatsAndNoEraWithoutInnings) {
  // What a file keeps there without a divisor (0, or stored values summed) is no figure.
  const ExportRow row = row_of({{kAverage, 0.5f}, {kEra, 4.5f}, {kHits, 1}});
  EXPECT_FALSE(column_value(stat_export_column(kAverage), row).has_value());
  EXPECT_FALSE(column_value(stat_export_column(kEra), row).has_value());
  const ExportRow pitched = row_of({{kEarnedRuns, 1}, {kInnings, 2}, {kEra, 4.5f}, {kAtBats, 3}});
  EXPECT_EQ(column_value(stat_export_column(kEra), pitched), 4.5f);
  EXPECT_EQ(column_value(stat_export_column(kAverage), pitched), 0.0f);
  ReportTotals sums{};
  sums[kEra] = 0.0f;
  EXPECT_FALSE(totals_value(stat_export_column(kEra), sums).has_value());
}

struct InningsCase {
  long outs;
  const char* notation;
};

class InningsNotation : public ::testing::TestWithParam<InningsCase> {};

const ExportColumn& innings_column() { return stat_export_column(kInnings); }

// The outs column that CSV and JSON carry beside the innings.
ExportColumn outs_column() {
  const std::vector<ExportColumn> columns = with_outs({innings_column()});
  EXPECT_EQ(columns.size(), 2u);
  return columns.back();
}

TEST_P(InningsNotation, ThirdsAfterThePointAndTheOutsBeside) {
  const InningsCase& c = GetParam();
  const ExportColumn outs = outs_column();
  EXPECT_EQ(outs.heading, std::string("IPOUTS"));
  EXPECT_EQ(outs.key, std::string("outs_pitched"));
  EXPECT_EQ(column_text(innings_column(), innings_of_outs(c.outs)), c.notation);
  EXPECT_EQ(column_text(outs, innings_of_outs(c.outs)), std::to_string(c.outs));
  // A season's innings are floats added up game by game (two outs at a
  // time here), a hair off the thirds: they read as the same outs.
  float season = 0.0f;
  for (long added = 0; added < c.outs; added += 2)
    season = static_cast<float>(static_cast<double>(season) + static_cast<double>(innings_of_outs(std::min(2L, c.outs - added))));
  EXPECT_EQ(column_text(innings_column(), season), c.notation);
  EXPECT_EQ(column_text(outs, season), std::to_string(c.outs));
}

INSTANTIATE_TEST_SUITE_P(Cases, InningsNotation,
                         ::testing::Values(InningsCase{0, "0.0"}, InningsCase{1, "0.1"}, InningsCase{2, "0.2"},
                                           InningsCase{3, "1.0"}, InningsCase{5, "1.2"}, InningsCase{275, "91.2"},
                                           InningsCase{4861, "1620.1"}));

TEST(InningsNotation, NoCountOfInningsIsNoText) {
  for (const float value : {kNaN, -1.0f, std::numeric_limits<float>::infinity()}) {
    EXPECT_EQ(column_text(innings_column(), value), "") << value;
    EXPECT_EQ(column_text(outs_column(), value), "") << value;
  }
}

TEST(InningsNotation, OnlyTheInningsGetTheOutsBeside) {
  std::vector<std::string> keys;
  for (const ExportColumn& column : with_outs(list_columns(kPitchingList))) keys.push_back(column.key);
  EXPECT_EQ(keys, (std::vector<std::string>{"earned_runs", "innings_pitched", "outs_pitched", "pitching_strike_outs",
                                            "pitching_walks", "earned_run_average", "strike_outs_per_nine",
                                            "walks_per_nine"}));
  EXPECT_EQ(with_outs(list_columns(kHittingList)).size(), list_columns(kHittingList).size());
}

struct PerNineCase {
  long outs;
  float count;
};

class PerNine : public ::testing::TestWithParam<PerNineCase> {};

// ERA, K/9 and BB/9 are the float nearest count x 27 / outs, the count
// over the innings' exact thirds, whatever float the innings are kept in:
// a season's sum a hair off them, or the float of a third that the
// stored ERA divides by (9 earned runs in 13.1 innings are 6.075 exactly:
// the stored ERA is 6.0750003, the figure 6.0749998).
TEST_P(PerNine, WorkedOutFromTheOutsNotFromTheInningsFloat) {
  const PerNineCase& c = GetParam();
  const float exact = static_cast<float>(static_cast<double>(c.count) * 27.0 / static_cast<double>(c.outs));
  const float stored = innings_of_outs(c.outs);
  const float summed = std::nextafter(stored, 0.0f);  // as a season's sum may leave it
  for (const float innings : {stored, summed}) {
    const ExportRow row = row_of({{kInnings, innings}, {kPitcherStrikeOuts, c.count}, {kEarnedRuns, c.count},
                                  {kPitcherWalks, c.count}, {kEra, earned_run_average(c.count, innings)}});
    EXPECT_EQ(strike_outs_per_nine(row), exact);
    EXPECT_EQ(walks_per_nine(row), exact);
    EXPECT_EQ(column_value(stat_export_column(kEra), row), exact);
    ReportTotals sums{};
    sums[kEarnedRuns] = c.count;
    sums[kInnings] = innings;
    EXPECT_EQ(totals_value(stat_export_column(kEra), sums), exact);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PerNine,
                         ::testing::Values(PerNineCase{5, 3}, PerNineCase{275, 21}, PerNineCase{275, 89},
                                           PerNineCase{40, 9}, PerNineCase{1, 0}));

TEST(PerNine, TheStoredEraIsNotWhatTheFiguresTake) {
  // The case above that tells the two apart, so that the table can fail.
  EXPECT_NE(earned_run_average(9.0f, innings_of_outs(40)), static_cast<float>(9 * 27.0 / 40));
  EXPECT_FALSE(per_nine(3.0f, 0.0f).has_value());
  EXPECT_FALSE(per_nine(3.0f, kNaN).has_value());
}

}  // namespace

}  // namespace dugout

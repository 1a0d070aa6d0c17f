// CSV fields and tables by RFC 4180, and the texts a spreadsheet must not run.
#include <gtest/gtest.h>

#include <limits>

#include "model/stat_columns.h"
#include "reports/export_csv.h"
#include "store/game_line_columns.h"

namespace dugout {

namespace {

// One input and the output expected of it, shared by both suites below: for CsvField `field` is
// the finished field with any quotes, for CsvText it is the content before quoting.
struct FieldCase {
  std::string text;
  std::string field;
};

class CsvField : public ::testing::TestWithParam<FieldCase> {};

TEST_P(CsvField, QuotedOnlyWhenItMustBe) { EXPECT_EQ(csv_field(GetParam().text), GetParam().field); }

// A comma, a quote, a line break or a space at either end forces quotes, and a quote inside is
// doubled. A space between letters, a lone apostrophe and the empty text stay bare.
INSTANTIATE_TEST_SUITE_P(Cases, CsvField,
                         ::testing::Values(FieldCase{"SMITH", "SMITH"}, FieldCase{"", ""},
                                           FieldCase{"O,NEIL", "\"O,NEIL\""}, FieldCase{"SAY \"HI\"", "\"SAY \"\"HI\"\"\""},
                                           FieldCase{"A\r\nB", "\"A\r\nB\""}, FieldCase{"A\nB", "\"A\nB\""},
                                           FieldCase{"'", "'"}, FieldCase{" A", "\" A\""},
                                           FieldCase{"A ", "\"A \""}, FieldCase{"A B", "A B"}));

class CsvText : public ::testing::TestWithParam<FieldCase> {};

TEST_P(CsvText, StoredTextAsAFieldsContent) { EXPECT_EQ(csv_text(GetParam().text), GetParam().field); }

// Only a leading =, +, - or @ gets an apostrophe, so A=B stays as it is. A text that already has
// apostrophes before such a sign gets one more ('=X becomes ''=X), which keeps it distinct from a
// guarded =X; 'A needs none. Byte 0x82 comes out as é and the escape byte as a left arrow, so no
// control character is left.
INSTANTIATE_TEST_SUITE_P(Cases, CsvText,
                         ::testing::Values(FieldCase{"GANT", "GANT"}, FieldCase{"=1+1", "'=1+1"},
                                           FieldCase{"+SUM(A1)", "'+SUM(A1)"}, FieldCase{"-2", "'-2"},
                                           FieldCase{"@CMD", "'@CMD"}, FieldCase{"A=B", "A=B"},
                                           FieldCase{"'=X", "''=X"}, FieldCase{"''+X", "'''+X"},
                                           FieldCase{"'A", "'A"},
                                           FieldCase{"CAF\x82", "CAF\u00e9"}, FieldCase{"\x1b[1m", "\u2190[1m"}));

// Stats not listed keep the row's initial value, which the expected lines show as 0.
ExportRow player(const char* name, const char* pos, std::vector<std::pair<int, float>> values) {
  ExportRow row;
  row.name = name;
  row.position = pos;
  for (auto [c, v] : values) row.values[c] = v;
  return row;
}

TEST(CsvReport, OneListTakesItsOwnColumnsAndABoxScoreItsDate) {
  ExportReport report;
  report.kind = ReportKind::kBox;
  report.team = "CUBS";
  report.date = "5/7/93";
  ExportList list;
  list.list_kind = kPitchingList;
  // MORGAN's 7 innings are 21 outs: K/9 is 4 x 27 / 21 = 5.14. JONES has no stored ERA, so his
  // 5.40 can only come from 1 x 27 / 5. O,HARA's NaN must leave an empty field, not the text
  // "nan".
  list.rows = {player("MORGAN", "P", {{kEarnedRuns, 3}, {kInnings, 7}, {kPitcherStrikeOuts, 4}, {kEra, 3.857143f}}),
               player("JONES", "P", {{kEarnedRuns, 1}, {kInnings, innings_of_outs(5)}, {kPitcherStrikeOuts, 3}}),
               player("O,HARA", "P", {{kEarnedRuns, std::numeric_limits<float>::quiet_NaN()}})};
  report.lists.push_back(list);
  EXPECT_EQ(csv_report(report),
            "Team,Date,Name,Position,Earned runs,Innings pitched,IPOUTS,Strike-outs pitched,Walks allowed,"
            "Earned run average,Strike-outs per nine innings,Walks per nine innings\r\n"
            "CUBS,5/7/93,MORGAN,P,3,7.0,21,4,0,3.86,5.14,0.00\r\n"
            // Five outs are 1.2 innings, and ERA and K/9 are worked out from them.
            "CUBS,5/7/93,JONES,P,1,1.2,5,3,0,5.40,16.20,0.00\r\n"
            // No innings: no ERA either, whatever the file keeps there.
            "CUBS,5/7/93,\"O,HARA\",P,,0.0,0,0,0,,,\r\n");
}

TEST(CsvReport, ALeagueListNamesEachRowsTeam) {
  ExportReport report;
  report.kind = ReportKind::kLeagueLeaders;
  ExportList list;
  list.league = true;
  // With no extra-base hits or walks, slugging and on base both equal 2 / 5, and OPS is their sum,
  // 0.800.
  ExportRow row = player("GRACE", "1B", {{kHits, 2}, {kAtBats, 5}, {kAverage, 0.4f}});
  row.team = "CUBS";
  list.rows = {row};
  report.lists.push_back(list);
  const std::string csv = csv_report(report);
  // The search for the first line end skips the heading, so only the row is compared.
  EXPECT_EQ(csv.substr(csv.find("\r\n") + 2), "CUBS,GRACE,1B,2,5,0,0,0,0,0,0,0,0,0.400,0.400,0.400,0.800\r\n");
}

}  // namespace

}  // namespace dugout

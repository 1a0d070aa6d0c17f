// JSON texts and numbers, and a whole document read back by jq.
#include <gtest/gtest.h>

#include <limits>

#include "e2e/report_tool_fixture.h"
#include "model/stat_columns.h"
#include "reports/export_json.h"

namespace dugout {

namespace {

// `bytes` is the text as stored, one byte a character; `json` is the whole token, its quotes
// included.
struct StringCase {
  std::string bytes;
  std::string json;
};

class JsonString : public ::testing::TestWithParam<StringCase> {};

TEST_P(JsonString, EscapedAndInUtf8) { EXPECT_EQ(json_string(GetParam().bytes), GetParam().json); }

INSTANTIATE_TEST_SUITE_P(Cases, JsonString,
                         ::testing::Values(StringCase{"GANT", "\"GANT\""}, StringCase{"A\"B", "\"A\\\"B\""},
                                           StringCase{"A\\B", "\"A\\\\B\""}, StringCase{"CAF\x82", "\"CAF\u00e9\""},
                                           StringCase{"\x1b]0;X\a", "\"\u2190]0;X\u2022\""}, StringCase{"", "\"\""}));

struct NumberCase {
  std::optional<float> value;
  std::string json;
};

class JsonNumber : public ::testing::TestWithParam<NumberCase> {};

TEST_P(JsonNumber, ShortestExactTextOrNull) { EXPECT_EQ(json_number(GetParam().value), GetParam().json); }

// The text is the shortest that reads back as the same float: a third is 0.33333334, not the
// longer digits of its double. JSON has no NaN or infinity, so these become null like a missing
// value, and minus nought loses its sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonNumber,
    ::testing::Values(NumberCase{12.0f, "12"}, NumberCase{0.0f, "0"}, NumberCase{-0.0f, "0"},
                      NumberCase{0.28125f, "0.28125"}, NumberCase{1.0f / 3.0f, "0.33333334"},
                      NumberCase{1e20f, "1e+20"}, NumberCase{-4.0f, "-4"},
                      NumberCase{std::numeric_limits<float>::quiet_NaN(), "null"},
                      NumberCase{std::numeric_limits<float>::infinity(), "null"},
                      NumberCase{-std::numeric_limits<float>::infinity(), "null"}, NumberCase{std::nullopt, "null"}));

TEST(JsonReport, HostileValuesStillParse) {
  NEEDS_PROGRAM("jq", "jq");
  ExportReport report;
  report.kind = ReportKind::kSeason;
  report.team = "RED\x1bSOX";
  report.left_out = {"LATE\"COMER"};
  ExportList list;
  ExportRow row;
  // Three control bytes that must come back as the glyphs ☺, ☻ and ♥.
  row.name = "\x01\x02\x03";
  row.position = "\\";
  row.values[kHits] = std::numeric_limits<float>::quiet_NaN();
  row.values[kAtBats] = 3;
  // The filter below does not read this one: it is here so that an infinity in the document is
  // parsed too.
  row.values[kHomeRuns] = std::numeric_limits<float>::infinity();
  list.rows = {row};
  report.lists.push_back(list);
  const std::string json = json_report(report);
  // tostring makes a null show as the word null, since @tsv would write it as an empty cell, the
  // same as an empty text. @tsv also escapes backslashes, so the position's single one is expected
  // as two.
  const auto parsed = report_tool::jq(
      "[.team, .left_out[0], .lists[0].players[0].name, .lists[0].players[0].position, "
      "(.lists[0].players[0].hits | tostring), .lists[0].players[0].at_bats, (.lists[0].totals.hits | tostring)] | @tsv",
      json);
  ASSERT_EQ(parsed.status, 0) << parsed.err << json;
  // The sum of NaN and 3 is NaN: the totals have no number for hits either.
  EXPECT_EQ(parsed.out, "RED\u2190SOX\tLATE\"COMER\t\u263a\u263b\u2665\t\\\\\tnull\t3\tnull\n");
}

}  // namespace

}  // namespace dugout

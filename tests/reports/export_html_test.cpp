// The web page's bar chart and text escaping.
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstdio>
#include <limits>
#include <random>
#include <regex>
#include <string_view>

#include "base/utf8.h"
#include "model/stat_columns.h"
#include "reports/export_html.h"

namespace dugout {

namespace {

ExportList hitters(const std::vector<float>& home_runs) {
  ExportList list;
  list.league = true;
  for (std::size_t i = 0; i < home_runs.size(); ++i) {
    ExportRow row;
    row.name = "P" + std::to_string(i);
    row.team = "CUBS";
    row.values[kHomeRuns] = home_runs[i];
    list.rows.push_back(row);
  }
  return list;
}

std::vector<std::string> bar_widths(const std::string& svg) {
  std::vector<std::string> widths;
  const std::regex bar("<rect class=\"bar\" x=\"0\" y=\"[0-9]+\" width=\"([0-9]+)\"");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), bar); it != std::sregex_iterator(); ++it)
    widths.push_back((*it)[1]);
  return widths;
}

TEST(SvgBarChart, TheTopTenAsLongAsTheirValues) {
  const std::string svg =
      svg_bar_chart(hitters({46, 44, 37, 35, 34, 33, 33, 30, 29, 28, 27, 26}), kHomeRuns);
  // The longest bar takes the whole 400 units; the others their share, rounded.
  EXPECT_EQ(bar_widths(svg), (std::vector<std::string>{"400", "383", "322", "304", "296", "287", "287", "261", "252",
                                                       "243"}));
  EXPECT_NE(svg.find("<text x=\"0\" y=\"14\">1. P0 (CUBS) &#8212; 46</text>"), std::string::npos);
  EXPECT_NE(svg.find("<text x=\"0\" y=\"52\">2. P1 (CUBS) &#8212; 44</text>"), std::string::npos);
  EXPECT_NE(svg.find("<title>P0 (CUBS): 46</title>"), std::string::npos);
  EXPECT_NE(svg.find("aria-label=\"Top 10 by HRs\""), std::string::npos);
}

TEST(SvgBarChart, FewerRowsFewerBarsAndNoNumberNoLength) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::string svg = svg_bar_chart(hitters({10, nan, 5, 0, -3}), kHomeRuns);
  EXPECT_EQ(bar_widths(svg), (std::vector<std::string>{"400", "0", "200", "0", "0"}));
  EXPECT_NE(svg.find("<title>P1 (CUBS): &#8212;</title>"), std::string::npos);
  EXPECT_EQ(bar_widths(svg_bar_chart(hitters({}), kHomeRuns)).size(), 0u);
}

TEST(BarLengths, TheBestIsTheLongestAlsoWhereLowestIsBest) {
  EXPECT_EQ(bar_lengths({4, 2, 1}, false, 400), (std::vector<int>{400, 200, 100}));
  // ERA: from the best at full length down to half for the last.
  EXPECT_EQ(bar_lengths({2.0f, 2.5f, 3.0f}, true, 400), (std::vector<int>{400, 300, 200}));
  EXPECT_EQ(bar_lengths({0.0f, 1.5f}, true, 400), (std::vector<int>{400, 200}));
  EXPECT_EQ(bar_lengths({2.0f, 2.0f}, true, 400), (std::vector<int>{400, 400}));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(bar_lengths({nan, 1.0f, -1.0f}, true, 400), (std::vector<int>{0, 400, 0}));
  EXPECT_EQ(bar_lengths({}, true, 400), std::vector<int>{});
}

TEST(HtmlText, EscapesMarkupAndShowsGlyphs) {
  EXPECT_EQ(html_text("<B>&\"'"), "&lt;B&gt;&amp;&quot;&#39;");
  EXPECT_EQ(html_text("CAF\x82\x1b"), "CAF\u00e9\u2190");
}

// A title typed on the command line or taken from a folder's name: no
// control character and no byte that is no UTF-8 reaches a page.
TEST(HtmlEscape, ControlsAndBytesThatAreNoUtf8BecomeTheReplacementCharacter) {
  const struct {
    std::string_view text;
    std::string_view html;
  } cases[] = {
      {"Dads & <Lads>", "Dads &amp; &lt;Lads&gt;"},
      {"\x1b[31mRED\x07", "\uFFFD[31mRED\uFFFD"},
      {std::string_view("A\0B\tC\nD\x7f", 8), "A\uFFFDB\uFFFDC\uFFFDD\uFFFD"},
      {"\u0085\u009b2J", "\uFFFD\uFFFD2J"},                // C1 controls written in UTF-8
      {"Mu\u00f1oz \u26be \U0001F600", "Mu\u00f1oz \u26be \U0001F600"},  // letters and signs stay
      {"caf\xe9 \xc3", "caf\uFFFD \uFFFD"},                 // Latin-1 and a cut sequence
      {"\xed\xa0\x80\xc0\xaf", "\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},  // a surrogate, an overlong form
  };
  for (const auto& c : cases) EXPECT_EQ(html_escape(c.text), c.html) << printable_input(c.text);
}

// The web page of a team's season list of one row.
std::string one_row_page(const std::string& team, const std::string& player, const std::string& position,
                         const std::array<float, kStats>& values = {}) {
  ExportReport report;
  report.kind = ReportKind::kSeason;
  report.team = team;
  ExportList list;
  ExportRow row;
  row.name = player;
  row.position = position;
  row.values = values;
  list.rows = {row};
  report.lists.push_back(list);
  return html_report(report);
}

TEST(HtmlReport, ANameCannotBreakOutOfItsCell) {
  const std::string page = one_row_page("<script>", "</td><b>", "P");
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_EQ(page.find("</td><b>"), std::string::npos);
  EXPECT_NE(page.find("<td class=\"text\">&lt;/td&gt;&lt;b&gt;</td>"), std::string::npos);
}

}  // namespace

namespace {

// The page's numbers against the library's own two forms: the shortest form
// for counts, printf's "%.3f" for averages and per-nine figures.
// The page's numbers are printf's own digits: counts whole ("%.0f"), AVE to
// three places ("%.3f"), a minus nought read as nought.
TEST(HtmlReport, NumbersReadAsPrintfsWholeNumbersAndThreePlaces) {
  std::mt19937 random(1993);
  std::vector<float> values = {0.0f, -0.0f, 1.0f, -1.0f, 99999.0f, 100000.0f, -100000.0f, 123456.0f, 0.5f,
                               0.3335f, 0.0005f, 2.0005f, 1e-7f, -1e-7f, 3e38f, 16777217.0f, 0.333333343f};
  for (int k = 0; k < 2000; ++k) values.push_back(static_cast<float>(random() % 200000) / static_cast<float>(1 + random() % 64) - 1000.0f);
  auto printf_form = [](const char* format, float value) {
    char text[512];
    std::snprintf(text, sizeof text, format, static_cast<double>(value));
    std::string out = text;
    if (out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
    return out;
  };
  for (float value : values) {
    SCOPED_TRACE(value);
    std::array<float, kStats> values_of_row{};
    values_of_row[kHits] = value;
    values_of_row[kAtBats] = 1.0f;  // so that the row has an AVE
    values_of_row[kAverage] = value;
    const std::string page = one_row_page("SOX", "ANN", "SS", values_of_row);
    EXPECT_NE(page.find("<td class=\"text\">SS</td><td>" + printf_form("%.0f", value) + "</td><td>1</td>"),
              std::string::npos)
        << "hits";
    EXPECT_NE(page.find("<td>" + printf_form("%.3f", value) + "</td>"), std::string::npos) << "AVE";
  }
}

}  // namespace

}  // namespace dugout

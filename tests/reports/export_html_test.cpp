// The web page's bar chart and text escaping.
#include <gtest/gtest.h>

#include <limits>
#include <regex>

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

TEST(HtmlText, EscapesMarkupAndShowsGlyphs) {
  EXPECT_EQ(html_text("<B>&\"'"), "&lt;B&gt;&amp;&quot;&#39;");
  EXPECT_EQ(html_text("CAF\x82\x1b"), "CAF\u00e9\u2190");
}

TEST(HtmlReport, ANameCannotBreakOutOfItsCell) {
  ExportReport report;
  report.kind = ReportKind::kSeason;
  report.team = "<script>";
  ExportList list;
  ExportRow row;
  row.name = "</td><b>";
  row.position = "P";
  list.rows = {row};
  report.lists.push_back(list);
  const std::string page = html_report(report);
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_EQ(page.find("</td><b>"), std::string::npos);
  EXPECT_NE(page.find("<td class=\"text\">&lt;/td&gt;&lt;b&gt;</td>"), std::string::npos);
}

}  // namespace

}  // namespace dugout

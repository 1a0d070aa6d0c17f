// The text export of a report: its rows are the rows of the screen's report
// page for the same team page (the glyphs of stored bytes: tests/base).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "model/stat_columns.h"
#include "reports/page_fixture.h"
#include "reports/report_rows.h"
#include "screens/recording_terminal.h"
#include "reports/export_table.h"
#include "screens/report_page.h"

namespace dugout {

namespace {

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A team page of `players` rows with varied values, so that every column
// of every row is different.
void fill_page(int players, const char* team = "") {
  blank_page();
  for (int r = 0; r < players; ++r) {
    const std::string player = "P" + std::to_string(r);
    std::vector<std::pair<int, float>> values;
    for (int c = 0; c < kStats; ++c) values.push_back({c, static_cast<float>((r * 7 + c * 3) % 23)});
    values.push_back({kAverage, static_cast<float>(r) / 64.0f});
    values.push_back({kEra, static_cast<float>(r) * 0.75f});
    set_row(r, player.c_str(), r % 3 ? "LF" : "P", values, team);
  }
}

struct Layout {
  ListKind list_kind;
  int league;  // the league form
  int box;     // a box score
};

class TextRowsAreScreenRows : public ::testing::TestWithParam<Layout> {};

TEST_P(TextRowsAreScreenRows, ForEveryRowOfEveryScreenPage) {
  const Layout layout = GetParam();
  reset_globals();
  name_copy(context.team_name, "BRAVES");
  name_copy(context.enter_date, "4/5/93");
  fill_page(20, layout.league ? "CUBS" : "");

  ExportReport report;
  report.kind = layout.league ? ReportKind::kLeagueLeaders : layout.box ? ReportKind::kBox : ReportKind::kSeason;
  report.team = layout.league ? "" : "BRAVES";
  report.date = "4/5/93";
  if (layout.league) report.sort_column = kHits;
  report.lists.push_back(list_from_page(current_page, layout.list_kind, layout.league != 0));
  const std::vector<std::string> text = lines_of(text_list(report, report.lists[0]));

  std::vector<Screen> shown;
  record_screens("xx", &shown);
  list({layout.list_kind, layout.league != 0, layout.box != 0});
  ASSERT_EQ(shown.size(), 2u);  // 20 rows: two screen pages

  // Title, blank, header, then one line per row (and the totals line).
  ASSERT_EQ(text.size(), 3u + 20u + (layout.league ? 0u : 1u));
  // A leader list's title goes on to name its stat, which the screen showed
  // in its stat menu instead.
  const std::string by = "  by Hits";
  const std::size_t title_size = layout.league ? text[0].size() - by.size() : 43;
  if (layout.league) {
    EXPECT_EQ(text[0].substr(title_size), by);
  }
  EXPECT_EQ(shown[0].text(2, 2, static_cast<int>(title_size)), text[0].substr(0, title_size));
  EXPECT_EQ(shown[0].text(4, 2, static_cast<int>(text[2].size())), text[2]);
  for (int r = 0; r < 20; ++r) {
    const Screen& page = shown[static_cast<std::size_t>(r / 16)];
    const std::string& line = text[3 + static_cast<std::size_t>(r)];
    EXPECT_EQ(page.text(5 + r % 16, 2, static_cast<int>(line.size())), line) << "row " << r;
  }
  if (!layout.league) {
    const std::string& totals = text.back();
    EXPECT_EQ(shown[1].text(21, 2, static_cast<int>(totals.size())), totals);
    // The date of a box score, or "Totals", where the screen has it.
    const std::string label = layout.box ? "Date 4/5/93    " : "Totals";
    EXPECT_EQ(text[0].substr(43), label);
    EXPECT_EQ(shown[0].text(2, 45, static_cast<int>(label.size())), label);
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, TextRowsAreScreenRows,
                         ::testing::Values(Layout{kHittingList, 0, 0}, Layout{kPitchingList, 0, 0},
                                           Layout{kHittingList, 0, 1}, Layout{kPitchingList, 0, 1},
                                           Layout{kHittingList, 1, 0}, Layout{kPitchingList, 1, 0}));

TEST(TextExport, ShowsAllFiftyRowsAndTheirTotals) {
  reset_globals();
  fill_page(kRows);
  ExportReport report;
  report.team = "REDS";
  report.lists.push_back(list_from_page(current_page, kHittingList, false));
  const auto text = lines_of(text_report(report));
  ASSERT_EQ(text.size(), 3u + 50u + 1u);
  EXPECT_EQ(text[3 + 49].substr(0, 11), " P49       ");
  EXPECT_EQ(text.back().substr(0, 14), " Totals       ");
}

}  // namespace

}  // namespace dugout

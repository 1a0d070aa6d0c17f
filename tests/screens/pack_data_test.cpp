/*
 * Fills the shared report page, packs it, and checks that the pitchers moved to the top in their
 * old order while the rows below were emptied. A row counts as a pitcher's if its position is
 * exactly "P" or it has earned runs. The table cases share one test body that traces each kept row
 * back to its source by its hit count; a separate test packs a full page. The page is global, so
 * every test resets it before filling it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/stat_columns.h"
#include "reports/page_fixture.h"
#include "reports/pack_data.h"
#include "screens/roster_reports.h"

namespace dugout {

namespace {

struct Player {
  const char* name;
  const char* position;
  float earned_runs;
};

// Names in kept are separated by one blank; an empty string means that no row survives.
struct PackCase {
  const char* label;
  std::vector<Player> rows;
  std::string kept;  // names left in rows 0.., in order
};

const std::vector<PackCase> kCases = {
    {"pitchers in rows 0, 2 and 5 move up in order",
     {{"ALPHA", "P", 0}, {"BETA", "SS", 0}, {"GAMMA", "P", 2}, {"DELTA", "C", 0}, {"EPSILON", "1B", 0},
      {"ZETA", "P", 0}},
     "ALPHA GAMMA ZETA"},
    {"no pitchers leave an empty page", {{"ALPHA", "SS", 0}, {"BETA", "C", 0}}, ""},
    {"an earned run makes an outfielder a pitcher", {{"ALPHA", "CF", 1}, {"BETA", "LF", 0}}, "ALPHA"},
    {"a lower-case p without earned runs is no pitcher", {{"ALPHA", "p", 0}, {"BETA", "P", 0}}, "BETA"},
    {"a P with a blank is no pitcher", {{"ALPHA", "P ", 0}, {"BETA", " P", 0}}, ""},
    {"pitchers already on top stay", {{"ALPHA", "P", 0}, {"BETA", "P", 0}, {"GAMMA", "SS", 0}}, "ALPHA BETA"},
};

class PackData : public ::testing::TestWithParam<PackCase> {};

TEST_P(PackData, KeepsPitchersInOrderAndEmptiesTheRest) {
  reset_globals();
  // Rows the case doesn't fill must be empty before packing. The full-page test below sets every
  // row and needs no such call.
  blank_page();
  const PackCase& c = GetParam();
  for (std::size_t r = 0; r < c.rows.size(); ++r) {
    const Player& p = c.rows[r];
    // Every row carries hitting numbers too: a kept row must keep all 16 columns.
    set_row(static_cast<int>(r), p.name, p.position,
            {{kHits, static_cast<float>(r + 1)}, {kAverage, 0.125f}, {kEarnedRuns, p.earned_runs}, {kEra, 4.5f}});
  }
  pack_data(current_page);

  std::string kept;
  int k = 0;
  // The bound is tested before the name, so a full page doesn't read past its last row.
  while (k < kRows && !is_empty_row_name(current_page.name[k])) {
    if (k) kept += ' ';
    kept += std::string(name_text(current_page.name[k]));
    ++k;
  }
  EXPECT_EQ(kept, c.kept);
  for (int r = 0; r < k; ++r) {
    // The hit count was the row's old place + 1: find the source row back.
    int from = static_cast<int>(current_page.data[kHits][r]) - 1;
    // GAMMA from row 2 carries 3 hits, giving 2 here. A row whose data was lost would give 0 - 1 =
    // -1, which must not be used as an index.
    ASSERT_GE(from, 0);
    EXPECT_EQ(name_text(current_page.name[r]), c.rows[static_cast<std::size_t>(from)].name);
    EXPECT_EQ(name_text(current_page.position[r]), c.rows[static_cast<std::size_t>(from)].position);
    // 0.125 and 4.5 are exact in binary, so comparing floats for equality is sound.
    EXPECT_EQ(current_page.data[kAverage][r], 0.125f);
    EXPECT_EQ(current_page.data[kEra][r], 4.5f);
  }
  // With no pitchers k is 0 and the whole page is checked.
  for (int r = k; r < kRows; ++r) {
    EXPECT_EQ(name_text(current_page.name[r]), "*") << r;
    EXPECT_EQ(name_text(current_page.position[r]), "*") << r;
    for (int col = 0; col < kStats; ++col) EXPECT_EQ(current_page.data[col][r], 0.0f) << r << "," << col;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, PackData, ::testing::ValuesIn(kCases));

// Nothing is dropped, so the last row has no empty row after it. The innings equal the row number
// and show whether the data stayed with the name.
TEST(PackDataAllRows, FiftyPitchersStayWhereTheyAre) {
  reset_globals();
  for (int r = 0; r < kRows; ++r) {
    char player[24];
    std::snprintf(player, sizeof player, "R%02d", r);
    set_row(r, player, "P", {{kInnings, static_cast<float>(r)}});
  }
  pack_data(current_page);
  EXPECT_EQ(name_text(current_page.name[0]), "R00");
  EXPECT_EQ(name_text(current_page.name[49]), "R49");
  EXPECT_EQ(current_page.data[kInnings][49], 49.0f);
}

}  // namespace

}  // namespace dugout

/*
 * Checks the order that sort_page gives the rows of current_page, above all among equal values,
 * where one exact order is expected. Each test resets the globals, fills the page by hand, sorts
 * it by one stat column and reads the names back with page_names.
 */
#include "reports/team_sort.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "model/stat_columns.h"
#include "page_fixture.h"

namespace dugout {

namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();

struct SortCase {
  const char* label;
  int column;
  std::vector<float> values;  // rows named A, B, C ... in this order
  std::string order;          // names after the sort
};

// The tie orders come out when each step takes the last of the equal best rows and exchanges it
// with the top row of those left: A B C becomes C B A, then C A B. A stable sort would fail here.
// Ordering comparisons with a NaN are false, so it neither wins a place nor gives up its own.
const std::vector<SortCase> kCases = {
    {"highest first, a tie goes to the row further down", kHits, {1, 5, 3, 5, 2}, "D B C E A"},
    {"two equal rows change places", kHits, {2, 2, 1}, "B A C"},
    {"three equal rows", kHomeRuns, {1, 1, 1}, "C A B"},
    {"ERA lowest first, zero on top", kEra, {4.5f, 0, 3.0f, 0, 9.0f}, "D B C A E"},
    {"AVE: no at bats sorts below every positive average", kAverage, {0.3f, 0, 0.25f}, "A C B"},
    {"one player stays", kHits, {7}, "A"},
    {"a NaN at the top is never passed", kHits, {kNan, 2, 1}, "A B C"},
    {"a NaN further down stays put", kHits, {1, kNan, 2}, "C B A"},
};

class TeamSort : public ::testing::TestWithParam<SortCase> {};

TEST_P(TeamSort, OrdersRowsWithTheTieRule) {
  const SortCase& c = GetParam();
  reset_globals();
  blank_page();
  for (std::size_t r = 0; r < c.values.size(); ++r) {
    const char player[2] = {static_cast<char>('A' + r), '\0'};
    const char pos[2] = {static_cast<char>('a' + r), '\0'};  // travels with its row
    // The walks hold the row's starting index, to show that stats other than the sorted one move
    // with the name.
    set_row(static_cast<int>(r), player, pos, {{c.column, c.values[r]}, {kPitcherWalks, static_cast<float>(r)}});
  }
  sort_page(current_page, c.column);
  const int n = static_cast<int>(c.values.size());
  EXPECT_EQ(page_names(n), c.order);
  for (int r = 0; r < n; ++r) {
    const int from = current_page.name[r][0] - 'A';
    EXPECT_EQ(current_page.position[r][0], 'a' + from);
    EXPECT_EQ(current_page.data[kPitcherWalks][r], static_cast<float>(from));
  }
  // Empty rows hold 0 in every stat, so an ERA sort that took them in would lift them above the
  // players.
  EXPECT_TRUE(is_empty_row_name(current_page.name[n]));
}

INSTANTIATE_TEST_SUITE_P(Cases, TeamSort, ::testing::ValuesIn(kCases));

TEST(TeamSortPage, EqualHitsInRowsThreeAndSevenPutRowSevenFirst) {
  reset_globals();
  blank_page();
  const float hits[] = {1, 2, 0, 9, 4, 3, 5, 9, 2};
  for (int r = 0; r < 9; ++r) {
    char player[24];
    std::snprintf(player, sizeof player, "ROW%d", r);
    set_row(r, player, "SS", {{kHits, hits[r]}});
  }
  sort_page(current_page, kHits);
  EXPECT_EQ(page_names(2), "ROW7 ROW3");
}

TEST(TeamSortPage, AllFiftyRowsTakePart) {
  reset_globals();
  // Every row is set, so the page needs no blanking first and has no empty row to end the players.
  for (int r = 0; r < kRows; ++r) {
    char player[24];
    std::snprintf(player, sizeof player, "R%02d", r);
    set_row(r, player, "SS", {{kRbis, static_cast<float>(r)}});
  }
  EXPECT_EQ(rows_in_use(current_page), 50);
  sort_page(current_page, kRbis);
  EXPECT_EQ(page_names(3), "R49 R48 R47");
  EXPECT_EQ(name_text(current_page.name[49]), "R00");
}

}  // namespace

}  // namespace dugout

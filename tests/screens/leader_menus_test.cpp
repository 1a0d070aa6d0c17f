/*
 * Drives the leader report menus with scripted keys and checks what they draw, where they read and
 * which flags they leave. The choice runs in two steps: sort_pick asks for hitting or pitching,
 * which ends up in flag_list, and sort_choice shows the stat menu for that list and puts the
 * chosen column in flag_sort. The tests of sort_choice set flag_list themselves, while the cancel
 * test goes through both menus from sort_team and sort_league. Flags, page and screen are shared,
 * so every case starts with reset_globals and scripts its keys before the call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/stat_columns.h"
#include "reports/page_fixture.h"
#include "screens/recording_terminal.h"
#include "screens/league_leaders.h"
#include "screens/team_leaders.h"

namespace dugout {

namespace {

struct KeyCase {
  int list_kind;
  const char* keys;  // as typed, Enter included
  int sort;          // flag_sort afterwards
};

// Only the first character of the first line that is not empty counts: "12" gives 0 just as "1"
// does, and a leading blank picks nothing. Hitting columns start at 0 and pitching columns at 11,
// so 5 gives 4 + 11 = 15 on the pitching list. A key that picks no stat leaves 30, as A and B do
// for pitching although they are stats for hitting.
const std::vector<KeyCase> kKeys = {
    {0, "1\n", 0},   {0, "2\n", 1},   {0, "3\n", 2},   {0, "9\n", 8},   {0, "A\n", 9},   {0, "a\n", 9},
    {0, "B\n", 10},  {0, "b\n", 10},  {0, "0\n", 30},  {0, "C\n", 30},  {0, " 1\n", 30}, {0, "\n\n4\n", 3},
    {0, "12\n", 0},  {1, "1\n", 11},  {1, "2\n", 12},  {1, "4\n", 14},  {1, "5\n", 15},  {1, "6\n", 30},
    {1, "9\n", 30},  {1, "A\n", 30},  {1, "a\n", 30},  {1, "B\n", 30},  {1, "b\n", 30},  {1, "0\n", 30},
};

class SortChoiceKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SortChoiceKeys, GiveTheStatColumn) {
  const KeyCase& c = GetParam();
  reset_globals();
  flags.flag_list = c.list_kind;
  std::vector<Screen> shown;
  record_screens(c.keys, &shown);
  sort_choice();
  EXPECT_EQ(flags.flag_sort, c.sort);
  // Row 10 held a menu line in both lists, so blanks there show that the menu was taken down.
  EXPECT_EQ(console_screen().text(10, 24, 31), std::string(31, ' '));  // framed again
}

INSTANTIATE_TEST_SUITE_P(Keys, SortChoiceKeys, ::testing::ValuesIn(kKeys));

struct MenuCase {
  int list_kind;
  std::vector<std::string> lines;  // screen rows 7 to 20, columns 24 to 54
};

const std::vector<MenuCase> kChoiceMenus = {
    {0,
     {"|       Sort Choice           |", "|                             |", "| 1) Hits.                    |",
      "| 2) Atbats.                  |", "| 3) RBIs                     |", "| 4) HRs                      |",
      "| 5) SOs                      |", "| 6) BBs                      |", "| 7) 2Bs                      |",
      "| 8) 3Bs                      |", "| 9) RSs                      |", "| A) SFs                      |",
      "| B) AVE                      |", "|         Enter #             |"}},
    {1,
     {"|         Sort Choice         |", "|                             |", "| 1) ERs                      |",
      "| 2) IPs                      |", "| 3) SOs                      |", "| 4) BBs                      |",
      "| 5) ERA                      |", "|                             |", "|                             |",
      "|                             |", "|                             |", "|                             |",
      "|                             |", "|          Enter #            |"}},
};

TEST(SortChoiceMenu, ShowsItsTemplateAndReadsOnTheEnterLine) {
  for (const MenuCase& c : kChoiceMenus) {
    reset_globals();
    flags.flag_list = c.list_kind;
    std::vector<Screen> shown;
    std::vector<std::pair<int, int>> cursors;
    record_screens("0\n", &shown, &cursors);
    sort_choice();
    ASSERT_FALSE(shown.empty());
    for (int i = 0; i < 14; ++i) {
      // Here text takes the row before the column, while at and the recorded cursors take the
      // column first. Fourteen lines from row 7 end at row 20, the Enter line where the cursor
      // must stand.
      EXPECT_EQ(shown[0].text(7 + i, 24, 31), c.lines[static_cast<std::size_t>(i)]) << "row " << 7 + i;
      EXPECT_EQ(shown[0].at(24, 7 + i).attr, 0x1F);
    }
    EXPECT_EQ(shown[0].at(24, 21).attr, 0x71);  // the box's last row is not painted
    EXPECT_EQ(cursors[0], std::make_pair(42, 20));
  }
}

TEST(SortPickMenu, ShowsItsTemplateAndOtherKeysDoNothing) {
  const std::vector<std::string> lines = {
      "|                             |", "| 1) Sort By Hitting.          ", "| 2) sort By Pitching.         ",
      "|                             |", "|                             |", "|         Enter #             |"};
  for (int league : {0, 1}) {
    reset_globals();
    // Starts from a value other than the one a cancelled stat menu leaves, so that a change by
    // either would show.
    flags.flag_sort = 7;
    std::vector<Screen> shown;
    std::vector<std::pair<int, int>> cursors;
    record_screens("3\n", &shown, &cursors);
    sort_pick(league ? LeaderScope::kLeague : LeaderScope::kTeam);
    ASSERT_FALSE(shown.empty());
    for (int i = 0; i < 6; ++i) EXPECT_EQ(shown[0].text(8 + i, 24, 31), lines[static_cast<std::size_t>(i)]);
    EXPECT_EQ(cursors[0], std::make_pair(42, 13));
    EXPECT_EQ(flags.flag_sort, 7);  // no stat menu was shown
    EXPECT_EQ(console_screen().text(9, 24, 31), std::string(31, ' '));  // framed again
  }
}

// A cancelling stat key ends the report before anything is loaded: with no
// team current, a load would have asked for one.
struct CancelCase {
  void (*entry)();
  const char* keys;
  int list_kind;
};

TEST(LeaderCancel, ACancelledStatMenuLoadsAndListsNothing) {
  // The first line of each script answers the hitting or pitching menu, the second the stat menu.
  // "2" then "B" cancels because B is a stat only on the hitting list.
  const std::vector<CancelCase> cases = {
      {sort_team, "1\n0\n", 0}, {sort_team, "2\n6\n", 1},   {sort_team, "2\nB\n", 1},
      {sort_league, "1\nx\n", 0}, {sort_league, "2\n9\n", 1}, {sort_league, "2\na\n", 1},
  };
  for (const CancelCase& c : cases) {
    reset_globals();
    blank_page();
    // A load empties the page's rows before it fills them, so this name would not outlast one.
    name_copy(current_page.name[0], "KEEP");
    name_copy(context.team_name, "CUBS");
    std::vector<Screen> shown;
    record_screens(c.keys, &shown);
    c.entry();
    EXPECT_EQ(flags.flag_sort, kNoSort) << c.keys;
    // The list picked in the first menu stays set even though the stat menu was cancelled.
    EXPECT_EQ(flags.flag_list, c.list_kind) << c.keys;
    EXPECT_EQ(name_text(current_page.name[0]), "KEEP");
    EXPECT_EQ(name_text(context.team_name), "CUBS");
  }
}

}  // namespace

}  // namespace dugout

// The menus of the real program in a terminal: every text at its place and
// in its colour, and how a typed line chooses.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/pty_session.h"
#include "support/scratch_dir.h"

namespace dugout {

namespace {

constexpr int kBoxLeft = 24;  // screen column of box column 1
constexpr int kBoxTop = 8;    // screen row of box row 1
constexpr int kBoxWidth = 31;
constexpr int kChoiceRow = 16;  // box row 9

struct Line {
  int box_row;
  std::string text;
  int column;  // box column the text starts at
};

struct MenuCase {
  std::string name;
  std::string open;  // typed in the Main Menu to reach it; empty for the Main Menu
  std::vector<Line> lines;
  int choice_column;
  std::string back;  // its "Main Menu" entry
};

const std::vector<MenuCase>& menus() {
  static const std::vector<MenuCase> cases{
      {"Main",
       "",
       {{1, "Main Menu", 10},
        {3, "1) Update Player.", 3},
        {4, "2) Roster Menu.", 3},
        {5, "3) Leader Menu.", 3},
        {6, "4) Delete Menu.", 3},
        {7, "5) Quit.", 3},
        {9, "Enter #", 10}},
       18,
       ""},
      {"Update",
       "1",
       {{1, "Update Menu", 10},
        {3, "1) Enter Team.", 3},
        {4, "2) Update Hitter.", 3},
        {5, "3) Update Pitcher.", 3},
        {6, "4) Change Position.", 3},
        {7, "5) Main Menu.", 3},
        {9, "Enter #", 11}},
       18,
       "5"},
      {"Roster",
       "2",
       {{1, "Roster Menu", 11},
        {3, "1) Enter Team.", 3},
        {4, "2) Box Score Hitting.", 3},
        {5, "3) List Hitters.", 3},
        {6, "4) Box Score Pitching.", 3},
        {7, "5) List Pitchers.", 3},
        {8, "6) Main Menu.", 3},
        {9, "Enter #", 12}},
       20,
       "6"},
      {"Leader",
       "3",
       {{1, "Leader Menu", 10},
        {3, "1) Enter Team.", 3},
        {4, "2) Team Leaders.", 3},
        {5, "3) League Leaders.", 3},
        {6, "4) Main Menu.", 3},
        {9, "Enter #", 11}},
       18,
       "4"},
      {"Delete",
       "4",
       {{1, "Delete Menu", 11},
        {3, "1) Delete Team.", 3},
        {4, "2) Delete Player.", 3},
        {5, "3) Main Menu.", 3},
        {9, "Enter #", 12}},
       19,
       "3"},
  };
  return cases;
}

const MenuCase& menu(const std::string& name) {
  for (const auto& m : menus()) {
    if (m.name == name) return m;
  }
  throw std::logic_error("no menu " + name);
}

// The 31 columns of a box row: bars at both ends, blanks, the text if any.
std::string box_row(const MenuCase& m, int row) {
  std::string line(kBoxWidth, ' ');
  line.front() = line.back() = '|';
  for (const auto& l : m.lines) {
    if (l.box_row == row) line.replace(static_cast<std::size_t>(l.column - 1), l.text.size(), l.text);
  }
  return line;
}

std::pair<int, int> choice_cursor(const MenuCase& m) { return {kBoxLeft + m.choice_column - 1, kChoiceRow}; }

// The whole menu is drawn, with nothing typed on its choice row yet and the
// cursor waiting at the choice column.
bool menu_shown(const PtySession& s, const MenuCase& m) {
  for (int row = 1; row <= 9; ++row) {
    if (s.text_at(kBoxLeft, kBoxTop + row - 1, kBoxWidth) != box_row(m, row)) return false;
  }
  return s.cursor() == choice_cursor(m);
}

bool wait_menu(PtySession& s, const MenuCase& m) {
  return s.wait_for([&] { return menu_shown(s, m); });
}

PtySession open_menu(const std::string& dir, const MenuCase& m) {
  PtySession s = start_dugout(dir);
  if (!m.open.empty()) {
    s.send(m.open + "\r");
    if (!wait_menu(s, m)) throw std::runtime_error("no " + m.name + " Menu; the screen:\n" + s.screen_text());
  }
  return s;
}

class ShellMenu : public ::testing::TestWithParam<MenuCase> {};

TEST_P(ShellMenu, TextsPlacesAndColoursOverTheFrame) {
  ScratchDir dir;
  const MenuCase& m = GetParam();
  PtySession s = open_menu(dir.path(), m);
  SCOPED_TRACE(s.screen_text());

  for (int row = 1; row <= 9; ++row) {
    EXPECT_EQ(s.text_at(kBoxLeft, kBoxTop + row - 1, kBoxWidth), box_row(m, row)) << "box row " << row;
    for (int col = kBoxLeft; col < kBoxLeft + kBoxWidth; ++col)
      ASSERT_EQ(s.attr_at(col, kBoxTop + row - 1), 0x1F) << "column " << col << ", box row " << row;
  }
  // The tenth box row is not painted: the frame shows through.
  EXPECT_EQ(s.text_at(kBoxLeft, 17, kBoxWidth), std::string(kBoxWidth, ' '));
  EXPECT_EQ(s.attr_at(kBoxLeft, 17), 0x71);
  EXPECT_EQ(s.attr_at(kBoxLeft + kBoxWidth - 1, 17), 0x71);

  const std::string rule(80, '-');
  const std::string side = "|" + std::string(78, ' ') + "|";
  EXPECT_EQ(s.row_text(1), rule);
  EXPECT_EQ(s.row_text(24), rule);
  for (int row = 2; row <= 23; ++row) {
    if (row >= kBoxTop && row <= kBoxTop + 8) {
      EXPECT_EQ(s.text_at(1, row, kBoxLeft - 1), side.substr(0, kBoxLeft - 1)) << "row " << row;
      EXPECT_EQ(s.text_at(kBoxLeft + kBoxWidth, row, 80 - kBoxLeft - kBoxWidth + 1),
                side.substr(kBoxLeft + kBoxWidth - 1))
          << "row " << row;
    } else {
      EXPECT_EQ(s.row_text(row), side) << "row " << row;
    }
  }
  for (auto [col, row] : std::vector<std::pair<int, int>>{{1, 1}, {80, 1}, {1, 12}, {40, 5}, {80, 24}, {60, 20}})
    EXPECT_EQ(s.attr_at(col, row), 0x71) << "frame at " << col << "," << row;
  EXPECT_EQ(s.row_text(25), std::string(80, ' '));
  EXPECT_EQ(s.cursor(), choice_cursor(m));
}

TEST_P(ShellMenu, ChoiceWithoutAnEntryShowsTheSameMenuAgain) {
  ScratchDir dir;
  const MenuCase& m = GetParam();
  PtySession s = open_menu(dir.path(), m);
  auto [col, row] = choice_cursor(m);
  for (const std::string typed : {"9", "0", "x"}) {
    s.send(typed);
    ASSERT_TRUE(s.wait_for([&] { return s.text_at(col, row, 1) == typed; })) << s.screen_text();
    EXPECT_EQ(s.attr_at(col, row), 0x1F) << "the echo shows in the box colours";
    s.send("\r");
    ASSERT_TRUE(wait_menu(s, m)) << "after " << typed << ":\n" << s.screen_text();
  }
}

INSTANTIATE_TEST_SUITE_P(Menus, ShellMenu, ::testing::ValuesIn(menus()),
                         [](const auto& param_info) { return param_info.param.name; });

class ShellSubMenu : public ::testing::TestWithParam<MenuCase> {};

TEST_P(ShellSubMenu, ItsMainMenuEntryReturnsToTheMainMenu) {
  const MenuCase& m = GetParam();
  ScratchDir dir;
  PtySession s = open_menu(dir.path(), m);
  s.send(m.back + "\r");
  ASSERT_TRUE(wait_menu(s, menu("Main"))) << s.screen_text();
  // And the menu tree goes on from there.
  s.send(m.open + "\r");
  EXPECT_TRUE(wait_menu(s, m)) << s.screen_text();
}

INSTANTIATE_TEST_SUITE_P(Menus, ShellSubMenu, ::testing::ValuesIn(menus().begin() + 1, menus().end()),
                         [](const auto& param_info) { return param_info.param.name; });

TEST(ShellMenuChoice, TakenOnlyAfterEnterAndOnlyByItsFirstCharacter) {
  ScratchDir dir;
  PtySession s = start_dugout(dir.path());
  s.send("1xyz");
  // Each typed character is echoed as it comes; the menu waits for Enter.
  ASSERT_TRUE(s.wait_for([&] { return s.text_at(41, kChoiceRow, 4) == "1xyz"; })) << s.screen_text();
  EXPECT_EQ(s.text_at(kBoxLeft, kBoxTop, kBoxWidth), box_row(menu("Main"), 1));
  EXPECT_EQ(s.cursor(), (std::pair{45, kChoiceRow}));
  s.send("\r");
  EXPECT_TRUE(wait_menu(s, menu("Update"))) << s.screen_text();
}

TEST(ShellMenuChoice, BackspaceEditsTheLineBeforeItIsTaken) {
  ScratchDir dir;
  PtySession s = start_dugout(dir.path());
  s.send("4");
  ASSERT_TRUE(s.wait_for([&] { return s.text_at(41, kChoiceRow, 1) == "4"; })) << s.screen_text();
  s.send("\x7f");
  ASSERT_TRUE(s.wait_for([&] { return s.text_at(41, kChoiceRow, 1) == " "; })) << s.screen_text();
  s.send("2\r");
  EXPECT_TRUE(wait_menu(s, menu("Roster"))) << s.screen_text();
}

// Ctrl-S is a refused key like any other control key: it must not stop the
// terminal's output, which would look like a hung program. As the first
// character of its line it chooses nothing.
TEST(ShellMenuChoice, CtrlSDoesNotFreezeTheScreen) {
  ScratchDir dir;
  PtySession s = start_dugout(dir.path());
  s.send("\x13");
  s.send("2\r");
  ASSERT_TRUE(wait_menu(s, menu("Main"))) << s.screen_text();
  s.send("2\r");
  EXPECT_TRUE(wait_menu(s, menu("Roster"))) << s.screen_text();
}

// A refused key is not drawn, but it was typed: it is the line's first
// character, and no menu choice.
TEST(ShellMenuChoice, RefusedKeyFirstInTheLineChoosesNothing) {
  for (const char* refused : {"\t", "\x01"}) {
    SCOPED_TRACE(static_cast<int>(refused[0]));
    ScratchDir dir;
    PtySession s = start_dugout(dir.path());
    s.send(std::string(refused) + "1");
    ASSERT_TRUE(s.wait_for([&] { return s.text_at(41, kChoiceRow, 2) == "1 "; })) << s.screen_text();
    s.send("\r");
    ASSERT_TRUE(wait_menu(s, menu("Main"))) << s.screen_text();
    s.send("1\r");
    EXPECT_TRUE(wait_menu(s, menu("Update"))) << s.screen_text();
  }
}

TEST(ShellMenuChoice, LineStartingWithABlankChoosesNothing) {
  ScratchDir dir;
  PtySession s = start_dugout(dir.path());
  s.send(" 1");
  ASSERT_TRUE(s.wait_for([&] { return s.text_at(41, kChoiceRow, 2) == " 1"; })) << s.screen_text();
  s.send("\r");
  ASSERT_TRUE(wait_menu(s, menu("Main"))) << s.screen_text();
  // Nothing of that line is left over for the next choice.
  s.send("3\r");
  EXPECT_TRUE(wait_menu(s, menu("Leader"))) << s.screen_text();
}

TEST(ShellMenuChoice, EnterAloneIsSkippedAndTheChoiceReadAgain) {
  ScratchDir dir;
  PtySession s = start_dugout(dir.path());
  s.send("\r\r4\r");
  EXPECT_TRUE(wait_menu(s, menu("Delete"))) << s.screen_text();
}

TEST(ShellMenuChoice, LineLongerThanTheBufferLeavesItsTailToTheNextMenu) {
  ScratchDir dir;
  PtySession s = start_dugout(dir.path());
  // "1" opens the Update Menu, the next 79 characters are thrown away with
  // the choice, and the "5" after them is the Update Menu's own choice.
  s.send("1" + std::string(79, 'x') + "5yy\r");
  EXPECT_TRUE(wait_menu(s, menu("Main"))) << s.screen_text();
}

}  // namespace

}  // namespace dugout

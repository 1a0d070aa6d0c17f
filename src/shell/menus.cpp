#include "shell/menus.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "console/console.h"
#include "dialogs/idioms.h"
#include "dialogs/team_dialogs.h"
#include "entry/hitter_entry.h"
#include "entry/pitcher_entry.h"
#include "entry/player_delete.h"
#include "entry/position_change.h"
#include "entry/team_delete.h"
#include "screens/league_leaders.h"
#include "screens/roster_reports.h"
#include "screens/team_leaders.h"

namespace dugout {

namespace {

constexpr int kMenuWidth = 31;
constexpr int kChoiceRow = 9;

// "Enter Team" of every menu: the team with its game date.
void enter_team() { get_team(DateQuestion::kAsk); }

// A text of a menu box and the column it starts at.
struct MenuText {
  const char* text;
  int column;
};

// One entry of a menu's dispatch table: the choice, what it runs (nothing
// for "Main Menu") and the menu code it returns.
struct MenuEntry {
  int choice;
  void (*action)();
  int result;
  MenuText label;
};

struct Menu {
  MenuText title;
  int choice_column;  // where the choice is echoed on row 9
  std::initializer_list<MenuEntry> entries;
  int own_code;  // returned for a choice without an entry
};

// Writes one 31-column line: bars at both ends, `text` from `column`.
void menu_line(const MenuText& item) {
  char line[kMenuWidth + 1];
  std::memset(line, ' ', kMenuWidth);
  line[0] = line[kMenuWidth - 1] = '|';
  line[kMenuWidth] = '\0';
  if (item.text) std::memcpy(line + item.column - 1, item.text, std::strlen(item.text));
  cputs(line);
}

// Draws the menu box: title on row 1, entries from row 3, "Enter #" on row 9.
// Each line fills one box row; the wrap after the ninth leaves the cursor on
// the unpainted tenth row, so the box never scrolls.
template <typename Entries>
void draw_menu(const MenuText& title, const Entries& entries, int enter_column) {
  clear_scr();
  textattr(kMenuAttr);
  window(24, 8, 54, 17);
  menu_line(title);
  menu_line({nullptr, 0});
  int row = 3;
  for (const auto& entry : entries) {
    menu_line(entry.label);
    ++row;
  }
  for (; row < kChoiceRow; ++row) menu_line({nullptr, 0});
  menu_line({"Enter #", enter_column});
}

int run_menu(const Menu& menu, int enter_column) {
  draw_menu(menu.title, menu.entries, enter_column);
  int value = read_menu_choice(menu.choice_column, kChoiceRow) - '0';
  for (const MenuEntry& entry : menu.entries) {
    if (entry.choice != value) continue;
    if (entry.action) entry.action();
    return entry.result;
  }
  return menu.own_code;
}

const Menu kUpdate = {{"Update Menu", 10},
                      18,
                      {{1, enter_team, kUpdateMenu, {"1) Enter Team.", 3}},
                       {2, update_hitter, kUpdateMenu, {"2) Update Hitter.", 3}},
                       {3, update_pitcher, kUpdateMenu, {"3) Update Pitcher.", 3}},
                       {4, change_pos, kUpdateMenu, {"4) Change Position.", 3}},
                       {5, nullptr, kBackToMain, {"5) Main Menu.", 3}}},
                      kUpdateMenu};

const Menu kRoster = {{"Roster Menu", 11},
                      20,
                      {{1, enter_team, kRosterMenu, {"1) Enter Team.", 3}},
                       {2, box_score_hitting, kRosterMenu, {"2) Box Score Hitting.", 3}},
                       {3, list_hitters, kRosterMenu, {"3) List Hitters.", 3}},
                       {4, box_score_pitching, kRosterMenu, {"4) Box Score Pitching.", 3}},
                       {5, list_pitchers, kRosterMenu, {"5) List Pitchers.", 3}},
                       {6, nullptr, kBackToMain, {"6) Main Menu.", 3}}},
                      kRosterMenu};

const Menu kLeader = {{"Leader Menu", 10},
                      18,
                      {{1, enter_team, kLeaderMenu, {"1) Enter Team.", 3}},
                       {2, sort_team, kLeaderMenu, {"2) Team Leaders.", 3}},
                       {3, sort_league, kLeaderMenu, {"3) League Leaders.", 3}},
                       {4, nullptr, kBackToMain, {"4) Main Menu.", 3}}},
                      kLeaderMenu};

const Menu kDelete = {{"Delete Menu", 11},
                      19,
                      {{1, delete_team, kDeleteMenu, {"1) Delete Team.", 3}},
                       {2, delete_player, kDeleteMenu, {"2) Delete Player.", 3}},
                       {3, nullptr, kBackToMain, {"3) Main Menu.", 3}}},
                      kDeleteMenu};

// The Main Menu's entries open a sub-menu or Quit and pass on its code.
struct MainEntry {
  int choice;
  int (*action)();
  MenuText label;
};
const MainEntry kMainEntries[] = {
    {1, update_player, {"1) Update Player.", 3}}, {2, roster_menu, {"2) Roster Menu.", 3}},
    {3, leader_menu, {"3) Leader Menu.", 3}},     {4, delete_menu, {"4) Delete Menu.", 3}},
    {5, quit, {"5) Quit.", 3}},
};

constexpr char kFarewell[] = "                              Exiting Program !";

}  // namespace

int main_menu() {
  draw_menu(MenuText{"Main Menu", 10}, kMainEntries, 10);
  int value = read_menu_choice(18, kChoiceRow) - '0';
  int code = kBackToMain;
  for (const MainEntry& entry : kMainEntries)
    if (entry.choice == value) code = entry.action();
  while (code == kUpdateMenu) code = update_player();
  while (code == kRosterMenu) code = roster_menu();
  while (code == kLeaderMenu) code = leader_menu();
  while (code == kDeleteMenu) code = delete_menu();
  return code;
}

// "Enter #" sits at column 10, 11 or 12: the choice column is right after its
// "#" (Update, Leader, Delete) or one blank after it (Main, Roster).
int update_player() { return run_menu(kUpdate, 11); }
int roster_menu() { return run_menu(kRoster, 12); }

int leader_menu() {
  int code = run_menu(kLeader, 11);
  clear_scr();
  return code;
}

int delete_menu() { return run_menu(kDelete, 12); }

int quit() {
  textattr(kNoticeAttr);
  window(29, 14, 49, 15);
  cputs(" Are You Sure Y/N ? ");
  if (!is_yes(yes_no(20, 1))) {
    clear_scr();
    return kBackToMain;
  }
  // The farewell goes to the user's own terminal, after the program's screen
  // has been put away, so that it stays there.
  console_shutdown();
  for (int i = 0; i < 30; ++i) std::fputc('\n', stdout);
  std::fputs(kFarewell, stdout);
  for (int i = 0; i < 13; ++i) std::fputc('\n', stdout);
  std::fflush(stdout);
  return kQuitConfirmed;
}

}  // namespace dugout

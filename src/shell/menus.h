// The menu tree: the Main Menu and its four sub-menus, and Quit. Each returns
// a menu code.
#pragma once

namespace dugout {

enum MenuCode : int {
  kBackToMain = 0,
  kUpdateMenu = 1,
  kRosterMenu = 2,
  kLeaderMenu = 3,
  kDeleteMenu = 4,
  kQuitConfirmed = 5,
};

int main_menu();
int update_player();
int roster_menu();
int leader_menu();
int delete_menu();
int quit();

}  // namespace dugout

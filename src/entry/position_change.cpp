#include "entry/position_change.h"

#include "console/console.h"
#include "dialogs/idioms.h"
#include "dialogs/page_loads.h"
#include "entry/player_select.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "store/snapshot.h"

namespace dugout {

namespace {

constexpr int kPositionCapacity = 3;  // 2 typed characters

// The row of player_name on the page, or -1: a name get_player accepted as
// new has no row yet.
int player_row() {
  for (int i = 0; i < kRows; ++i)
    if (name_eq(current_page.name[i], context.player_name)) return i;
  return -1;
}

}  // namespace

void change_pos() {
  load_data();
  if (name_text(context.team_name).empty()) return;
  get_player();
  if (name_text(context.player_name).empty()) return;
  // A new name has no position to change; asking for one would store a
  // row without counts under this game, so nothing is shown or written.
  const int i = player_row();
  if (i < 0) return;

  textattr(kPromptAttr);
  window(15, 10, 65, 11);
  cprintf(" Enter New Position For %-10.14s    Save Y/N ?  ", context.player_name);
  char temp_pos[kPositionCapacity];
  input_field(36, 1, kPositionCapacity, temp_pos);
  const char answer = yes_no(49, 1);
  if (!is_no(answer)) {
    name_copy(current_page.position[i], temp_pos);
    save_data();
  }
  clear_scr();
}

}  // namespace dugout

#include "entry/player_delete.h"

#include "console/console.h"
#include "dialogs/idioms.h"
#include "dialogs/page_loads.h"
#include "dialogs/team_dialogs.h"
#include "entry/player_select.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "store/snapshot.h"

namespace dugout {

namespace {

bool confirmed() {
  textattr(kPromptAttr);
  window(15, 10, 63, 11);
  // Precision 14: a name field is at most 14 characters even without its NUL.
  cprintf(" Delete %-10.14s From Team %-10.14s Y/N ?   ", context.player_name, context.team_name);
  if (!is_yes(yes_no(46, 1))) return false;
  clear_scr();
  prompt_box(kNoticeAttr, 25, 10, 55, 11, " Are You Sure Y/N ?   ");
  return is_yes(yes_no(21, 1));
}

// Takes the player's row out of the page; the rows below move up and the
// last row becomes an empty row. A name with no row leaves the page as it is.
void remove_player_row() {
  int row = 0;
  while (row < kRows && !name_eq(current_page.name[row], context.player_name)) ++row;
  if (row == kRows) return;
  for (int r = row; r + 1 < kRows; ++r) {
    name_copy(current_page.name[r], name_text(current_page.name[r + 1]));
    name_copy(current_page.position[r], name_text(current_page.position[r + 1]));
    for (int c = 0; c < kStats; ++c) current_page.data[c][r] = current_page.data[c][r + 1];
  }
  name_copy(current_page.name[kRows - 1], kEmptyMark);
  name_copy(current_page.position[kRows - 1], kEmptyMark);
  for (int c = 0; c < kStats; ++c) current_page.data[c][kRows - 1] = 0.0f;
}

}  // namespace

void delete_player() {
  // Asked every time, date first, even with a team current: a deletion
  // must name the one game it changes.
  get_team();
  if (name_text(context.team_name).empty()) return;
  load_data();
  get_player();
  if (name_text(context.player_name).empty()) return;

  if (confirmed()) {
    remove_player_row();
    save_data();
  }
  clear_scr();
}

}  // namespace dugout

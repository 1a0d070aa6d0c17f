#include "entry/player_select.h"

#include "console/console.h"
#include "dialogs/idioms.h"
#include "dialogs/page_loads.h"
#include "model/globals.h"
#include "model/name_field.h"

namespace dugout {

namespace {

constexpr int kPlayerNameCapacity = 10;  // 9 typed characters

// The question for a name already on the page; false when it is declined.
bool update_existing_player() {
  clear_scr();
  textattr(kNoticeAttr);
  window(20, 10, 60, 12);
  // Precision 14: a name field is at most 14 characters even without its NUL.
  cprintf(" Player %-10.14s Already Exists.", context.player_name);
  gotoxy(1, 2);
  cputs("         Update Y/N ?             ");
  return !is_no(yes_no(23, 2));
}

}  // namespace

void get_player() {
  clear_scr();
  load_data();
  if (name_text(context.team_name).empty()) return;

  constexpr const char* kNamePrompt = " Enter Player Name                      ";
  prompt_box(kPromptAttr, 20, 10, 60, 11, kNamePrompt);
  char buff[kPlayerNameCapacity];
  // "*" is the mark of an empty row, not a name: taken as one it would find
  // the first empty row as "already there", and a line stored under it would
  // hide in that row and be added to the next player given the row. It is
  // read again on a fresh prompt, like an empty name.
  for (;;) {
    input_field(21, 1, kPlayerNameCapacity, buff);
    upper_case(buff);
    if (!is_empty_row_name(buff)) break;
    gotoxy(1, 1);
    cputs(kNamePrompt);
  }
  name_copy(context.player_name, buff);

  for (int r = 0; r < kPlayerRows; ++r) {
    if (name_eq(current_page.name[r], context.player_name)) {
      if (!update_existing_player()) context.player_name[0] = '\0';
      clear_scr();
      return;
    }
    if (is_empty_row_name(current_page.name[r])) {
      clear_scr();
      return;
    }
  }

  // Rows 48 and 49 are never handed out: every report shows at most 48.
  notice(1, " No More Room For New Player (Hit Key)  ");
  context.player_name[0] = '\0';
  clear_scr();
}

}  // namespace dugout

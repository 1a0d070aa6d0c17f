#include "entry/game_start.h"

#include "console/console.h"
#include "dialogs/idioms.h"
#include "dialogs/page_loads.h"
#include "model/globals.h"
#include "model/name_field.h"

namespace dugout {

bool start_game_entry() {
  load_data();
  if (name_text(context.team_name).empty() || name_text(context.enter_date).empty()) return false;
  if (flags.flag_old_known != 1 || flags.flag_old_data != 1) return true;

  textattr(kNoticeAttr);
  window(25, 10, 55, 12);
  cprintf(" Old Data %-10.14s     ", context.enter_date);
  gotoxy(1, 2);
  cputs("      Update Y/N ?       ");
  const bool goes_on = is_yes(yes_no(20, 2));
  // Asked once per entered date: the next entry for the date goes straight on.
  flags.flag_old_known = 0;
  if (!goes_on) context.enter_date[0] = '\0';
  return goes_on;
}

}  // namespace dugout

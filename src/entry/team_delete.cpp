#include "entry/team_delete.h"

#include "console/console.h"
#include "dialogs/idioms.h"
#include "dialogs/team_dialogs.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "store/deletion_journal.h"
#include "store/index.h"
#include "store/record.h"

namespace dugout {

namespace {

// Both questions share one box: screen columns 20 to 52, rows 10 to 11.
constexpr int kBoxLeft = 20, kBoxTop = 10, kBoxRight = 52, kBoxBottom = 11;

bool confirmed(const char* temp_name) {
  textattr(kPromptAttr);
  window(kBoxLeft, kBoxTop, kBoxRight, kBoxBottom);
  // Precision 14: a name field is at most 14 characters even without its NUL.
  cprintf(" Delete Team %-10.14s Y/N ?   ", temp_name);
  if (!is_yes(yes_no(31, 1))) return false;
  // The second question is written over the middle of the first one, in
  // the warning colours; the rest of that line stays as it was.
  textattr(kNoticeAttr);
  gotoxy(5, 1);
  cputs(" Ane You Sure Y/N ?   ");
  return is_yes(yes_no(26, 1));
}

}  // namespace

void delete_team() {
  get_team(DateQuestion::kSkip);
  if (name_text(context.team_name).empty()) return;
  char temp_name[kNameSize];
  name_copy(temp_name, name_text(context.team_name));

  if (confirmed(temp_name)) {
    // The later teams' data files move down one slot as they are, so no
    // game date is needed and every record keeps its bytes.
    const int slot = team_slot(temp_name);
    if (slot >= 0) remove_team_slot(slot);
    clear_data(current_page);
  }
  clear_scr();
  context.team_name[0] = '\0';
}

}  // namespace dugout

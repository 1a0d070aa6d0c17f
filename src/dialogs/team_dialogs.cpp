#include "dialogs/team_dialogs.h"

#include <string>

#include "base/fatal.h"
#include "base/league_files.h"
#include "console/console.h"
#include "dialogs/idioms.h"
#include "model/game_date.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "store/index.h"
#include "store/index_write.h"

namespace dugout {

namespace {

// The prompt box both dialogs draw: screen columns 20 to 60, rows 10 to 11.
constexpr int kBoxLeft = 20, kBoxTop = 10, kBoxRight = 60, kBoxBottom = 11;
constexpr int kNameCapacity = 10;  // 9 typed characters
constexpr int kPartCapacity = 3;   // 2 typed characters per date part

}  // namespace

void get_team(DateQuestion date) {
  char buff[13];
  clear_scr();
  if (date == DateQuestion::kAsk) get_date();
  prompt_box(kPromptAttr, kBoxLeft, kBoxTop, kBoxRight, kBoxBottom,
             " Enter Team Name                         ");
  input_field(18, 1, kNameCapacity, buff);
  upper_case(buff);
  name_copy(context.team_name, buff);

  for (int k = 0; k < kSlots; ++k) {
    if (name_eq(context.team_index[k], context.team_name)) {
      clear_scr();
      return;
    }
    if (name_text(context.team_index[k]).empty()) {
      gotoxy(1, 1);
      cputs(" Save New Team ");
      cputs(context.team_name);
      cputs(" Y/N ?  ");
      if (is_no(yes_no(33, 1))) {
        name_copy(context.team_name, "");
        clear_scr();
        return;
      }
      // The file first, the index after it: a file that cannot be made
      // leaves the index without the team, so the league stays as it was.
      create_data_file(k);
      name_copy(context.team_index[k], context.team_name);
      save_index();
      clear_scr();
      return;
    }
  }
  notice(1, " No Room For New Team (Hit Any Key)       ");
  name_copy(context.team_name, "");
  clear_scr();
}

void get_date() {
  char month[15], day[15], year[15];
  std::string temp_date;
  clear_scr();
  for (;;) {
    prompt_box(kPromptAttr, kBoxLeft, kBoxTop, kBoxRight, kBoxBottom,
               " Enter Date      /  /                  ");
    // All three parts are read, even after a wrong month or day.
    input_field(16, 1, kPartCapacity, month);
    input_field(19, 1, kPartCapacity, day);
    input_field(22, 1, kPartCapacity, year);
    temp_date = std::string(month) + "/" + day + "/" + year;
    if (date_parts_valid(month, day, year)) break;
    notice(1, " Invalid Date (Hit Any Key) ");
  }
  name_copy(context.enter_date, temp_date);
  flags.flag_old_known = 1;
}

}  // namespace dugout

/*
 * Takes one hitting line from the keyboard and adds it to the current game. The team page, the
 * player and his row are settled first, and an entry that lacks any of them ends before the form
 * is drawn. The position and counts are then held in local variables, and current_page changes
 * only after the save question is answered.
 */
#include "entry/hitter_entry.h"

#include "console/console.h"
#include "dialogs/idioms.h"
#include "entry/entry_form.h"
#include "entry/game_line.h"
#include "entry/game_start.h"
#include "entry/player_select.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "store/snapshot.h"

namespace dugout {

namespace {

constexpr const char* kHeaderLine = "|                        |";
constexpr const char* kPositionLabel = "| Pos  ";
constexpr const char* kKnownPositionLabel = "|      ";
constexpr int kPositionLine = 1;
constexpr int kPositionCapacity = 3;  // 2 typed characters

constexpr FormLayout hitter_form(const char* const* lines) {
  return FormLayout{
      .left = 25, .top = 6, .right = 50, .bottom = 20,
      .lines = lines, .line_count = 13,
      .tail = "                  |",
      .first_label_line = 1, .first_label_row = 3,
      .first_count_line = 2, .count_column = 8,
      .invalid_top = " Invalid Data             ",
      .invalid_bottom = "   (Hit Any Key)          ",
      .save_column = 18,
  };
}

// Box row 3 after the position was typed: the label, then the position
// shown from column 10.
void show_position(const FormLayout& form, const char* temp_pos) {
  gotoxy(1, form_row(form, kPositionLine));
  cputs(kPositionLabel);
  // The four blanks wipe columns 8 to 11, where the position was typed.
  cputs("    ");
  gotoxy(10, form_row(form, kPositionLine));
  cputs(temp_pos);
  cputs("      ");
}

}  // namespace

void update_hitter() {
  if (!start_game_entry()) return;
  get_player();
  if (name_text(context.player_name).empty()) return;
  const int j = game_line_row();
  // Keeps -1 from being used as a row index below.
  if (j < 0) return;

  // The form text is a per-call copy: the position label depends on the row.
  const char* str[13] = {kHeaderLine, kPositionLabel, "| Hits ", "| Atbat", "| RBIs ", "| HRs  ",
                         "| SOs  ",   "| BBs  ",      "| 2Bs  ", "| 3Bs  ", "| RSs  ", "| SFs  ",
                         "|      Save Y/N ?        |"};
  // A row without a position is new to the game or was never given one; only then is the position
  // asked for.
  const bool new_in_game = is_empty_row_name(current_page.position[j]);
  if (!new_in_game) str[kPositionLine] = kKnownPositionLabel;
  const FormLayout form = hitter_form(str);

  open_form(form);
  cputs(kHeaderLine);
  put_name(5, 1, context.enter_date);
  gotoxy(1, 2);
  cputs(kHeaderLine);
  put_name(3, 2, context.player_name);
  put_name(14, 2, context.team_name);
  draw_form_body(form);

  // Stays empty when the row has a position, which add_hitting_line then leaves alone.
  char temp_pos[kPositionCapacity] = "";
  if (new_in_game) {
    input_field(8, form_row(form, kPositionLine), kPositionCapacity, temp_pos);
    show_position(form, temp_pos);
  }

  float temp_data[kHittingCounts] = {};
  read_form_counts(form, temp_data, kHittingCounts);
  if (form_saves(form)) {
    add_hitting_line(j, temp_data, temp_pos);
    save_data();
  }
  clear_scr();
}

}  // namespace dugout

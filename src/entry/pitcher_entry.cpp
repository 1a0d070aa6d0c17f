/*
 * Takes one pitching line from the keyboard and adds it to the current game. It follows the same
 * steps as the hitting entry, but asks for no position and so can use one constant form. Nothing
 * typed reaches current_page unless the save question lets it through.
 */
#include "entry/pitcher_entry.h"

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

constexpr const char* kPitcherLines[12] = {
    kHeaderLine, "|     ", "| ERs ", "| IPs ", "| SOs ", "| BBs ",
    "|     ",    "|     ", "|     ", "|     ", "|     ", "|        Save Y/N ?      |"};

constexpr FormLayout kPitcherForm{
    .left = 25, .top = 7, .right = 50, .bottom = 19,
    .lines = kPitcherLines, .line_count = 12,
    .tail = "                   |",
    .first_label_line = 1, .first_label_row = 2,
    .first_count_line = 2, .count_column = 7,
    .invalid_top = "    Invalid Data          ",
    .invalid_bottom = "    (Hit Any Key)         ",
    .save_column = 20,
};

}  // namespace

void update_pitcher() {
  if (!start_game_entry()) return;
  get_player();
  // get_player leaves the name empty when the update is declined or the page has no room.
  if (name_text(context.player_name).empty()) return;
  const int j = game_line_row();
  if (j < 0) return;

  open_form(kPitcherForm);
  cputs(kHeaderLine);
  put_name(2, 1, context.player_name);
  put_name(13, 1, context.team_name);
  draw_form_body(kPitcherForm);

  // Innings are whole numbers like every other count: "6.2" is refused.
  float temp_data[kPitchingCounts] = {};
  read_form_counts(kPitcherForm, temp_data, kPitchingCounts);
  if (form_saves(kPitcherForm)) {
    // The page must hold the new sums before save_data is called.
    add_pitching_line(j, temp_data);
    save_data();
  }
  clear_scr();
}

}  // namespace dugout

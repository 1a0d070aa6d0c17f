/*
 * Adds a typed game line to current_page, in the row game_line_row finds for the current player.
 * Both kinds of line claim the row first, then add their counts, then work out the derived figure
 * from the new sums. The row passed in must not be -1, as it is used unchecked.
 */
#include "entry/game_line.h"

#include "model/globals.h"
#include "model/name_field.h"
#include "model/stat_columns.h"

namespace dugout {

int game_line_row() {
  for (int r = 0; r < kPlayerRows; ++r)
    if (name_eq(current_page.name[r], context.player_name) || is_empty_row_name(current_page.name[r])) return r;
  return -1;
}

namespace {
void take_row(int j, const char* new_position) {
  name_copy(current_page.name[j], name_text(context.player_name));
  // A position already there is kept, so a pitching line does not turn a fielder into "P".
  if (is_empty_row_name(current_page.position[j])) name_copy(current_page.position[j], name_text(new_position));
}
}  // namespace

void add_hitting_line(int j, const float (&temp_data)[kHittingCounts], const char* temp_pos) {
  take_row(j, temp_pos);
  // Added, not replaced: 1 hit in the row and 2 typed give 3.
  for (int c = 0; c < kHittingCounts; ++c) current_page.data[kHits + c][j] += temp_data[c];
  recompute_average(current_page.data, j);
}

void add_pitching_line(int j, const float (&temp_data)[kPitchingCounts]) {
  take_row(j, kPitcherPosition);
  for (int k = 0; k < kPitchingCounts; ++k) current_page.data[kEarnedRuns + k][j] += temp_data[k];
  recompute_era(current_page.data, j);
}

}  // namespace dugout

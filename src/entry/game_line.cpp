#include "entry/game_line.h"

#include "model/globals.h"
#include "model/name_field.h"
#include "model/stat_columns.h"

namespace dugout {

int game_line_row() {
  for (int r = 0; r < kPlayerRows; ++r)
    if (name_eq(name[r], context.player_name) || is_empty_row_name(name[r])) return r;
  return -1;
}

namespace {
void take_row(int j, const char* new_position) {
  name_copy(name[j], name_text(context.player_name));
  if (is_empty_row_name(position[j])) name_copy(position[j], name_text(new_position));
}
}  // namespace

void add_hitting_line(int j, const float (&temp_data)[kHittingCounts], const char* temp_pos) {
  take_row(j, temp_pos);
  for (int c = 0; c < kHittingCounts; ++c) data[kHits + c][j] += temp_data[c];
  recompute_average(data, j);
}

void add_pitching_line(int j, const float (&temp_data)[kPitchingCounts]) {
  take_row(j, kPitcherPosition);
  for (int k = 0; k < kPitchingCounts; ++k) data[kEarnedRuns + k][j] += temp_data[k];
  recompute_era(data, j);
}

}  // namespace dugout

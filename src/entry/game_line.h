// What a saved game line does to the team page: the row it goes to, the
// counts added to what the row already holds for this game, the derived
// average worked out again.
#pragma once

namespace dugout {

inline constexpr int kHittingCounts = 10;   // stat columns 0 to 9
inline constexpr int kPitchingCounts = 4;   // stat columns 11 to 14
inline constexpr const char* kPitcherPosition = "P";

// The row of player_name for a game line: the first of rows 0 to 47 that
// carries the name or is empty; -1 when there is none (get_player never
// hands out such a name).
int game_line_row();

// Stores a hitting line in row j: the name, temp_pos as position when the
// row had none, the ten counts added, AVE from the sums when At bats is not 0.
void add_hitting_line(int j, const float (&temp_data)[kHittingCounts], const char* temp_pos);

// Stores a pitching line in row j: the name, "P" when the row had no
// position, the four counts added, ERA from the sums when IPs is not 0.
void add_pitching_line(int j, const float (&temp_data)[kPitchingCounts]);

}  // namespace dugout

// Choosing the current team and entering the game date.
#pragma once

namespace dugout {

// Whether choosing a team asks for the game date first: a season list or a
// team deletion needs no date.
enum class DateQuestion { kAsk, kSkip };

// Asks for the game date first (unless told to skip it), then for a team
// name; finds the team in the index or, unless the user answers N/n, makes
// it in the first free slot: its data file first, then the index. Leaves
// team_name set to a name of the index, or empty when no team was chosen
// (declined, or all 20 slots in use). Always ends with the framed screen.
void get_team(DateQuestion date = DateQuestion::kAsk);
// Asks for month, day and year until the date is valid; sets enter_date to
// the parts as typed, joined by "/", and flag_old_known to 1.
void get_date();

}  // namespace dugout

// The start both game entries share: the team page of the current team and
// date, and the old-data question once per entered date when that date
// already has a stored game.
#pragma once

namespace dugout {

// Loads the page (asking for a team and date when none is current) and asks
// the old-data question when it is due. True when the entry goes on; false
// when there is no team or date, or the question was answered other than
// "y"/"Y", which also drops the game date.
bool start_game_entry();

}  // namespace dugout

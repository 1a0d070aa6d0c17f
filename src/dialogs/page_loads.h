// The loads of the team page as the menus run them: each asks for what of
// the current context is missing, then reads the file and tells the user
// when its end is not a whole game.
#pragma once

namespace dugout {

// Asks for a team (and the date with it) when none is current, then for a
// date when none is given; returns quietly when no team is chosen. Loads
// the snapshot of enter_date through the working copy, sets flag_old_data
// and clears flag_old_known when the date has no snapshot. Bytes after the
// file's last whole game are kept in its ".bad" file, and the user told.
void load_data();
// Asks for a team without a date when none is current; with no team chosen
// the page is left as it was. Fills the page with the team's season totals;
// bytes after the file's last whole game are left out, and the user told.
void load_total_data();

}  // namespace dugout

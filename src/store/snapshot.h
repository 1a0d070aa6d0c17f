// The team page as dated snapshot records of the team data file, through the
// working copy "tempd.sta".
#pragma once

namespace dugout {

// Copies the current team's data file record by record into the working
// copy and loads the snapshot of enter_date into the team page (50 empty
// rows when the date has none; the last one when several carry it). Asks
// for a team and a date when none is current and returns quietly when no
// team is chosen. Sets flag_old_data, clears flag_old_known when the date
// has no snapshot. Only whole records count: stray bytes after the last one
// are kept in the slot's ".bad" file and the user is told on screen.
void load_data();
// Rebuilds the current team's data file from the working copy, with every
// record of enter_date replaced by the page in its place, and the page
// appended when the latest load_data found no record of the date. The new
// file replaces the old one in one step; on any failure the old file stays
// whole and the program ends, also when the working copy holds fewer
// records than load_data wrote into it or than the team file holds.
void save_data();
// Every row of the page becomes an empty row: name "*", position "*", 0.0.
void clear_data();

}  // namespace dugout

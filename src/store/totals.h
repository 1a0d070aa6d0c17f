// Season totals: every snapshot of a team folded into one row per player.
#pragma once

namespace dugout {

// Fills the team page with one row per player name met in the current
// team's data file (in order of first appearance, at most 50 names; later
// names are left out), each the sum of the player's 16 values over all
// records, AVE and ERA worked out again after every addition where At bats
// or IPs is not 0, the position from the earliest record. Asks for the team
// (without a date) when none is current; with no team chosen the page is
// left as it was. Reads only whole records and writes no file.
void load_total_data();

}  // namespace dugout

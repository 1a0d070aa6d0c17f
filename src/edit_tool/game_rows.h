// What an edit does to the rows of one game: a player's row found, a line
// added to a row as the Update Menu adds a second line to a first, a row
// taken out as the player deletion takes it out, and a line shown as text
// for the before and after of a dry run.
#pragma once

#include <string>
#include <string_view>

#include "store/record.h"

namespace dugout {

// The row whose name is `player` among all 50 rows, or -1.
int player_row(const SnapshotRecord& game, std::string_view player);

// The row a new line of `player` goes to, as the forms choose it: the first
// of rows 0 to 47 that carries the name or is empty; -1 when the game has
// 48 other players.
int line_row(const SnapshotRecord& game, std::string_view player);

// Adds row `from` of `source` to row `to` of `game` under the name `as`.
// Into an empty row the line moves as it stands (position, AVE and ERA
// included); onto a stored line the counts add up, innings as exact thirds
// while both are whole thirds, and AVE and ERA are worked out from the sums
// as the forms work them out.
void add_line(SnapshotRecord& game, int to, const SnapshotRecord& source, int from, std::string_view as);

// Takes row `row` out: the rows below move up and the last row becomes an
// empty row (name "*", position "*", all values 0).
void remove_row(SnapshotRecord& game, int row);

// Writes the rows of `page` over `record` as a save writes a page: names and
// positions as texts (the bytes after each NUL stay), values as they are;
// the record's date stays.
void put_rows(const SnapshotRecord& page, SnapshotRecord& record);

// The names of the game's players, in row order, joined by ", ".
std::string player_list(const SnapshotRecord& game);
// Players in the game: the rows whose name is not the empty mark.
int player_count(const SnapshotRecord& game);

// A line as the dry run shows it: the position, then the hitting counts and
// AVE when any is not 0, the pitching counts and ERA when any is not 0
// ("no counts" when none is); innings in baseball notation (5.2 is 5 2/3).
// Stored bytes go through the screen's character set, so no byte of a file
// reaches a terminal as a control.
std::string line_text(const SnapshotRecord& game, int row);

}  // namespace dugout

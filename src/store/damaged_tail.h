// Bytes after the last whole record of a team data file: the end of a game
// cut short by something outside the program (a copy cut off, a disk
// error). Only whole records are used as games, and the next save writes
// only whole records, so the stray bytes are first kept in the slot's
// "teamNN.bad" where they can still be looked at.
#pragma once

#include <cstddef>
#include <string>

namespace dugout {

// Copies the stray bytes of `data_file` to the end of its ".bad" file,
// unless that file already ends with exactly these bytes (the same damage
// met by an earlier load). Returns the ".bad" file's name, or "" when the
// data file has no stray bytes. The ".bad" file is replaced in one step;
// a failure ends the program through fail().
std::string keep_damaged_tail(const std::string& data_file);

}  // namespace dugout

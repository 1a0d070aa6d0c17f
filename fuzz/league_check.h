// What every file the program leaves behind must look like, read straight
// from the bytes (not with the store's own code): the index is 300 bytes of
// 20 name fields, each team file whole 4715-byte records whose dates and
// names are NUL-terminated, and the slots in use lie together from slot 0,
// each with its data file.
#pragma once

#include <string>

namespace dugout {

// The first thing wrong with the league in the working directory, or the
// empty text when the files are whole.
std::string league_fault();

}  // namespace dugout

// The notice that the end of a team file is not a whole game.
#pragma once

#include <cstddef>
#include <string>

namespace dugout {

// Tells the user, in the notice colours over whatever is on screen, that
// `data_file` ends in `tail_size` bytes that are not a whole game and what
// became of them: kept in `bad_file`, or (when `bad_file` is "") left out
// of what was read. Waits for a key, then puts back what the notice
// covered, so that the screen goes on as it would have without it.
void show_damaged_tail(const std::string& data_file, std::size_t tail_size, const std::string& bad_file);

}  // namespace dugout

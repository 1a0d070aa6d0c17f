// The notice that the end of a team file is not a whole game.
#pragma once

#include <cstddef>
#include <string>

namespace dugout {

// Tells the user, in the notice colours, that `data_file` ends in
// `tail_size` bytes that are not a whole game and where they are kept
// (`bad_file`, or "" when only left out), waits for a key and redraws the
// framed screen under it.
void show_damaged_tail(const std::string& data_file, std::size_t tail_size, const std::string& bad_file);

}  // namespace dugout

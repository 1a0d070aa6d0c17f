// What the user sees while the terminal is smaller than the 80 x 25 screen.
#pragma once

#include <string>
#include <vector>

namespace dugout {

// "Dugout needs a terminal of at least 80 x 25 characters" and the current
// size, broken at blanks into lines of at most `columns` characters (words
// longer than that are cut), at most `rows` lines.
std::vector<std::string> size_notice_lines(int columns, int rows);

}  // namespace dugout

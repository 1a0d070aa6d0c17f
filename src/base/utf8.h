// UTF-8, the one encoding the program writes text in: the terminal in a
// UTF-8 locale and every export format.
#pragma once

#include <string>

namespace dugout {

// Appends the UTF-8 bytes of one Unicode code point.
void append_utf8(std::string& out, char32_t code);

}  // namespace dugout

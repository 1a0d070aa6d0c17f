// UTF-8, the one encoding the program writes text in: the terminal in a
// UTF-8 locale and every export format.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace dugout {

// Appends the UTF-8 bytes of one Unicode code point.
void append_utf8(std::string& out, char32_t code);

// The code point starting at `at` and its length; -1 when the bytes are no
// well-formed UTF-8 (an overlong form, a surrogate, a cut sequence).
long decode_utf8(std::string_view text, std::size_t at, std::size_t& length);

// A text from outside (an input's line, a file name) fit to be quoted in a
// message: well-formed UTF-8 characters as they are, control characters
// and bytes that are no UTF-8 as \xHH, so that nothing from outside
// reaches a terminal as a control.
std::string printable_input(std::string_view text);

}  // namespace dugout

// One count of a game line, typed on the standard-input stream: at most four
// characters of a line, digits only; an empty line counts as 0.
#pragma once

#include <string_view>

namespace dugout {

inline constexpr int kCountChars = 4;  // characters of a line that make a count

struct Count {
  bool valid = true;
  float value = 0.0f;  // a whole number of at most four digits when valid
};

// The count that the taken characters (at most kCountChars, line end not
// included) stand for. Valid when every character is a digit '0'..'9'.
Count parse_count(std::string_view taken);

// Reads one count from the standard-input stream with the cursor where the
// caller put it: takes characters up to the line end, at most kCountChars;
// after kCountChars it throws the rest of the line away through an 80-byte
// buffer, so anything past 79 further characters stays for the next read.
Count read_count();

}  // namespace dugout

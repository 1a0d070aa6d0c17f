// printf formatting onto a std::string, as wide as the text needs: a value
// far out of range (a damaged file) prints wide rather than being cut.
#pragma once

#include <cstdarg>
#include <string>

namespace dugout {

void append_vformat(std::string& out, const char* format, va_list args);

}  // namespace dugout

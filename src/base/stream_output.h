// The output of a command-line tool: text that must not look whole when it
// was cut short.
#pragma once

#include <cstdio>
#include <string>

namespace dugout {

// Writes and flushes `text`; false when either fails (a full disk, a closed
// pipe), so that the caller can say so.
bool write_whole(std::FILE* stream, const std::string& text);

}  // namespace dugout

// How the program ends from deep inside a dialog: a file that cannot be used,
// or the end of the keyboard input. Both unwind to main, which restores the
// terminal first and only then writes to standard error or exits.
#pragma once

#include <stdexcept>
#include <string>

namespace dugout {

// A file failure: `what()` is the whole line for standard error, line end
// included; the process ends with status 1.
struct FatalError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// No more keys can ever come: the program ends cleanly with status 0.
struct InputEnded {};

[[noreturn]] void fail(const std::string& message);

}  // namespace dugout

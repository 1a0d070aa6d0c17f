// How a run ends on a failure, in each of the three programs: a file that
// cannot be used deep inside a dialog, an input or a folder a tool refuses.
// It unwinds to the one handler at the top (base/run_guard.h), which puts
// the terminal back first and only then writes the failure's line on
// standard error. The end of the keyboard input unwinds too, but is no
// failure.
#pragma once

#include <stdexcept>
#include <string>

namespace dugout {

// A failure: `what()` is its message in plain words, without a line end
// (one given at its end is dropped); the process ends with status 1.
struct FatalError : std::runtime_error {
  explicit FatalError(const std::string& message);
};

// No more keys can ever come: the program ends cleanly with status 0.
struct InputEnded {};

[[noreturn]] void fail(const std::string& message);

}  // namespace dugout

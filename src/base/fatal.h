// How a run ends on a failure, in each of the programs: a file that
// cannot be used deep inside a dialog, an input or a folder a tool refuses.
// It unwinds to the one handler at the top (base/run_guard.h), which puts
// the terminal back first and only then writes the failure's line on
// standard error. The end of the keyboard input unwinds too, but is no
// failure.
#pragma once

#include <stdexcept>
#include <string>

namespace dugout {

// A failure, the one way a run ends on one. `what()` is the interactive
// program's line for it, without a line end (one given at its end is
// dropped); the process ends with status 1. The tools say more, in one
// voice: the file and the cause, then what became of the league.
struct FatalError : std::runtime_error {
  explicit FatalError(const std::string& message, std::string file_and_cause = {}, std::string what_became = {});
  // The tools' words: what() with the file and the cause where the thrower
  // knows them ("cannot write team03.sta.tmp: No space left on device").
  std::string tool_text() const { return detail.empty() ? what() : detail; }

  std::string detail;  // the file and the cause; empty: what() says them
  std::string league;  // what became of the league ("; the league is as it was"); empty: the run's top says it
};

// No more keys can ever come: the program ends cleanly with status 0.
struct InputEnded {};

[[noreturn]] void fail(const std::string& message);
// Ends with a FatalError whose `detail` is the file and the cause.
[[noreturn]] void fail_on(const std::string& message, const std::string& detail);
// The same, the cause being errno's: "cannot <doing> <file>: <strerror>".
[[noreturn]] void fail_on_errno(const std::string& message, const std::string& doing, const std::string& file);

}  // namespace dugout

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

// A file failure that also knows which file and why, in plain words
// ("cannot write team03.sta.tmp: No space left on device"): the
// command-line tools say that, while the interactive program keeps its
// own line, what().
struct FileFailure : FatalError {
  FileFailure(const std::string& message, std::string file_and_cause)
      : FatalError(message), detail(std::move(file_and_cause)) {}
  std::string detail;
};

// No more keys can ever come: the program ends cleanly with status 0.
struct InputEnded {};

[[noreturn]] void fail(const std::string& message);
// Ends through a FileFailure: `detail` is the file and the cause.
[[noreturn]] void fail_on(const std::string& message, const std::string& detail);
// The same, the cause being errno's: "cannot <doing> <file>: <strerror>".
[[noreturn]] void fail_on_errno(const std::string& message, const std::string& doing, const std::string& file);

}  // namespace dugout

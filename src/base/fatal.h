// The two ways a run unwinds from wherever it is to the top of its program.
// A failure (FatalError), in each of the programs: a file that cannot be
// used deep inside a dialog, an input or a folder a tool refuses. It
// unwinds to the one handler at the top (base/run_guard.h), which puts the
// terminal back first and only then writes the failure's line on standard
// error. And, in the interactive program alone, the end of its keyboard
// input (InputEnded), which is no failure.
#pragma once

#include <exception>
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

// No more keys can ever come: the terminal closed, the keys given on
// standard input ran out, or SIGINT, SIGTERM or SIGHUP asked the program to
// end. Every key wait of the console throws it. The operations that were
// waiting are functions without a result, nested several deep (a menu, an
// entry, the team and date questions, a line being typed): unwinding from
// the wait is what keeps each of them from going on with a key it never got,
// so that nothing typed only in part is saved and no menu asks again for
// ever; what was saved before the wait stays saved. The interactive
// program's top (shell/startup.h) catches it, puts the terminal back and
// ends with status 0, or 128 + the signal. Nothing but the console throws
// it, so the tools never meet it.
struct InputEnded : std::exception {
  const char* what() const noexcept override { return "the keyboard's input ended"; }
};

[[noreturn]] void fail(const std::string& message);
// Ends with a FatalError whose `detail` is the file and the cause.
[[noreturn]] void fail_on(const std::string& message, const std::string& detail);
// The same, the cause being errno's: "cannot <doing> <file>: <strerror>".
[[noreturn]] void fail_on_errno(const std::string& message, const std::string& doing, const std::string& file);

}  // namespace dugout

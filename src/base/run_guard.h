// The top of every run of the programs: the one place where a
// failure thrown from anywhere below (a FatalError, or memory running out)
// ends the run, as one line in one voice on standard error.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace dugout {

inline constexpr int kRunFailed = 1;

struct RunGuard {
  // The first word of each line ("dugout-import"); empty for the
  // interactive program, whose own texts stand as they are.
  std::string_view program;
  // Done first on a failure: what a failed run must not leave behind (a
  // report half made, the terminal still taken).
  std::function<void()> undo;
  // What became of the league, said after the message ("; nothing was
  // changed") unless the failure says it itself; none when not given.
  std::function<std::string()> outcome;
};

// Runs `work` and returns its status; on a failure, undoes, adds the
// failure's line to `err` and returns kRunFailed.
int run_guarded(const RunGuard& guard, std::string& err, const std::function<int()>& work);

// The line a failure ends a run with: "PROGRAM: MESSAGE OUTCOME\n" (without
// "PROGRAM: " when there is none), the message shown as text so that no
// byte from outside reaches the terminal as a control.
std::string failure_line(std::string_view program, std::string_view message, std::string_view outcome = {});

}  // namespace dugout

#include "base/run_guard.h"

#include <new>

#include "base/fatal.h"
#include "base/utf8.h"

namespace dugout {

std::string failure_line(std::string_view program, std::string_view message, std::string_view outcome) {
  std::string line;
  if (!program.empty()) line.append(program).append(": ");
  return line.append(printable_input(message)).append(outcome) + "\n";
}

int run_guarded(const RunGuard& guard, std::string& err, const std::function<int()>& work) {
  std::string message, league;
  try {
    return work();
  } catch (const FatalError& failure) {
    // The interactive program's own texts stand as they are; a tool names
    // the file and the cause.
    message = guard.program.empty() ? failure.what() : failure.tool_text();
    league = failure.league;
  } catch (const std::bad_alloc&) {
    message = "out of memory";
  }
  if (guard.undo) guard.undo();
  if (league.empty() && guard.outcome) league = guard.outcome();
  err += failure_line(guard.program, message, league);
  return kRunFailed;
}

}  // namespace dugout

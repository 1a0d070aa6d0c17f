// Whether the program gave the terminal back as it found it: on the main
// screen, the cursor shown. Seen twice: by the emulator, and in the bytes
// sent, where the terminal's own strings for those switches (asked of
// terminfo through tput) must come after the last switch the other way.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/pty_session.h"

namespace dugout {

namespace e2e {

// The terminfo string `capability` of terminal `term`, or "" when it has none.
inline std::string terminfo_string(const std::string& term, const std::string& capability) {
  const std::string command = "tput -T '" + term + "' " + capability + " 2>/dev/null";
  std::FILE* tput = ::popen(command.c_str(), "r");
  if (!tput) return "";
  std::string bytes;
  char chunk[256];
  for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, tput)) > 0;) bytes.append(chunk, got);
  return ::pclose(tput) == 0 ? bytes : "";
}

// `undo` was sent after the last `mode` (vacuous when `mode` never was).
inline bool undone_after(const std::string& output, const std::string& mode, const std::string& undo) {
  if (mode.empty()) return true;
  const std::size_t last_on = output.rfind(mode);
  if (last_on == std::string::npos) return true;
  return !undo.empty() && output.find(undo, last_on + mode.size()) != std::string::npos;
}

inline ::testing::AssertionResult terminal_restored(const PtySession& session, const std::string& term) {
  if (session.alternate_screen()) return ::testing::AssertionFailure() << "still on the alternate screen";
  if (!session.cursor_visible()) return ::testing::AssertionFailure() << "the cursor is left hidden";
  const std::string& output = session.output();
  if (!undone_after(output, terminfo_string(term, "smcup"), terminfo_string(term, "rmcup")))
    return ::testing::AssertionFailure() << "no rmcup after the last smcup of " << term;
  if (!undone_after(output, terminfo_string(term, "civis"), terminfo_string(term, "cnorm")))
    return ::testing::AssertionFailure() << "no cnorm after the last civis of " << term;
  return ::testing::AssertionSuccess();
}

}  // namespace e2e

}  // namespace dugout

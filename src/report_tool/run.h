// dugout-report from its arguments to its output and exit status, without
// touching the terminal: the report goes onto `out` as it is made, messages
// into `err`.
#pragma once

#include <string>
#include <vector>

#include "base/stream_output.h"

namespace dugout {

inline constexpr int kToolOk = 0;
inline constexpr int kToolFailed = 1;  // a file could not be read, or check found damage
inline constexpr int kToolUsage = 2;

int run_report_tool(const std::vector<std::string>& args, StreamOutput& out, std::string& err);
// The same with the whole report collected in `out` (nothing on a failure).
int run_report_tool(const std::vector<std::string>& args, std::string& out, std::string& err);

}  // namespace dugout

// dugout-import from its arguments to its exit status: the summary goes
// into `out`, problems and warnings into `err`, and a progress line, for a
// long input, straight to `progress`.
#pragma once

#include <string>
#include <vector>

#include "import_tool/progress_line.h"

namespace dugout {

inline constexpr int kImportOk = 0;
inline constexpr int kImportFailed = 1;  // a bad input, or a file that could not be used
inline constexpr int kImportUsage = 2;

// `stored`, when given, tells whether the league was changed.
int run_import(const std::vector<std::string>& args, std::string& out, std::string& err, ProgressLine& progress,
               bool* stored = nullptr);

}  // namespace dugout

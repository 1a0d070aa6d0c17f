// dugout-edit from its arguments to its exit status: the changes and the
// summary go into `out`, refusals and warnings into `err`.
#pragma once

#include <string>
#include <vector>

namespace dugout {

inline constexpr int kEditOk = 0;
inline constexpr int kEditFailed = 1;  // refused, or a file that could not be used: nothing changed
inline constexpr int kEditUsage = 2;

int run_edit(const std::vector<std::string>& args, std::string& out, std::string& err);

}  // namespace dugout

// The real dugout program with pipes instead of a terminal: keys from a
// string, standard output and standard error captured.
#pragma once

#include <string>
#include <vector>

namespace dugout {

struct PipedResult {
  int status = -1;  // exit status, 128 + signal number, or -1 on timeout
  std::string out;
  std::string err;
};

// Runs `program` (the build's dugout unless told) with args in cwd. The input is written to its standard
// input, which is then closed. A program still running after timeout_ms is
// killed and reported with status -1.
PipedResult run_piped(const std::string& cwd, const std::vector<std::string>& args, const std::string& input,
                      int timeout_ms = 5000, const std::string& program = DUGOUT_BINARY);

}  // namespace dugout

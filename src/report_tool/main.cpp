// dugout-report: the league's reports as text, CSV, JSON or a web page.
#include <cstdio>
#include <string>
#include <vector>

#include "report_tool/run.h"

namespace {

// A report cut short (a full disk, a closed pipe) must not look like a
// whole one: the write and the flush are both checked.
bool write_all(std::FILE* stream, const std::string& text) {
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stream) != text.size()) return false;
  return std::fflush(stream) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::string out, err;
  int status = dugout::run_report_tool(std::vector<std::string>(argv + 1, argv + argc), out, err);
  if (!write_all(stdout, out)) {
    err += "dugout-report: cannot write the report to standard output\n";
    status = 1;
  }
  write_all(stderr, err);
  return status;
}

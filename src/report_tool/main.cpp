// dugout-report: the league's reports as text, CSV, JSON or a web page.
#include <cstdio>
#include <string>
#include <vector>

#include "base/stream_output.h"
#include "report_tool/run.h"

int main(int argc, char** argv) {
  std::string out, err;
  int status = dugout::run_report_tool(std::vector<std::string>(argv + 1, argv + argc), out, err);
  // A report cut short (a full disk, a closed pipe) must not look like a whole one.
  if (!dugout::write_whole(stdout, out)) {
    err += "dugout-report: cannot write the report to standard output\n";
    status = 1;
  }
  dugout::write_whole(stderr, err);
  return status;
}

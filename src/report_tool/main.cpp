// dugout-report: the league's reports as text, CSV, JSON or a web page.
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/stream_output.h"
#include "report_tool/run.h"

int main(int argc, char** argv) {
  std::string err;
  dugout::StreamOutput out(STDOUT_FILENO, "cannot write the report to standard output");
  const int status = dugout::run_report_tool(std::vector<std::string>(argv + 1, argv + argc), out, err);
  dugout::write_whole(stderr, err);
  return status;
}

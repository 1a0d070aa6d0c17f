// dugout-import: per-game player lines from CSV into the league's files.
#include <cstdio>
#include <string>
#include <vector>

#include "base/stream_output.h"
#include "import_tool/import_run.h"
#include "import_tool/progress_line.h"

int main(int argc, char** argv) {
  std::string out, err;
  int status;
  {
    dugout::ProgressLine progress(2, true);
    status = dugout::run_import(std::vector<std::string>(argv + 1, argv + argc), out, err, progress);
  }
  // The league is stored by now whatever becomes of the summary.
  if (!dugout::write_whole(stdout, out)) err += "dugout-import: cannot write the summary to standard output\n";
  dugout::write_whole(stderr, err);
  return status;
}

// dugout-import: per-game player lines from CSV into the league's files.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/stream_output.h"
#include "import_tool/import_run.h"
#include "import_tool/progress_line.h"

int main(int argc, char** argv) {
  std::string out, err;
  int status;
  bool stored = false;
  {
    dugout::ProgressLine progress(2, true);
    status = dugout::run_import(std::vector<std::string>(argv + 1, argv + argc), out, err, progress, &stored);
  }
  // The league is stored by now whatever becomes of the summary; a summary
  // or plan that cannot be shown is a failure all the same, and says so.
  if (!dugout::write_whole(stdout, out)) {
    err += std::string("dugout-import: cannot write to standard output: ") + std::strerror(errno) +
           (stored ? "; the lines were stored all the same\n" : "; nothing was changed\n");
    status = dugout::kImportFailed;
  }
  if (!dugout::write_whole(stderr, err) && status == dugout::kImportOk) status = dugout::kImportFailed;
  return status;
}

// dugout-edit: one correction of a league's files, whole or not at all.
#include <cstdio>
#include <string>
#include <vector>

#include "base/stream_output.h"
#include "edit_tool/edit_run.h"

int main(int argc, char** argv) {
  std::string out, err;
  const int status = dugout::run_edit(std::vector<std::string>(argv + 1, argv + argc), out, err);
  // The league is stored by now whatever becomes of the summary.
  if (!dugout::write_whole(stdout, out)) err += "dugout-edit: cannot write the summary to standard output\n";
  dugout::write_whole(stderr, err);
  return status;
}

// Runs a program of the project in a league folder under strace and keeps
// what it did there: the folder before and after, and the file ops between.
// A recording is trusted only when it holds calls and when replaying all of
// its ops on the folder before gives, byte for byte, the folder after: a
// call the recorder missed shows as a difference.
#pragma once

#include <string>
#include <vector>

#include "powercut/strace_parser.h"

namespace dugout::powercut {

struct RecordedRun {
  StartingFolder before;
  FolderImage after;
  Recording recording;
  int status = -1;
  std::string errors;  // the program's standard error
};

// Runs `command` (argv, its first a full path) under strace (on PATH) with `keys` as standard input in `folder`, which
// must hold the league to start from. `trace_file` is where strace writes,
// outside the folder. Throws TraceError when strace cannot trace, when the
// trace holds no call on the folder, or when its replay differs from the
// folder after the run.
// `faults` are strace's options that make calls fail ("-e", "inject=...").
RecordedRun record_run(const std::string& folder, const std::vector<std::string>& command, const std::string& keys,
                       const std::string& trace_file, const std::vector<std::string>& faults = {});

// Every op applied in full: the folder the run leaves when nothing is lost.
FolderImage replay(const StartingFolder& before, const std::vector<FileOp>& ops);

// "" when replaying `ops` on `before` gives `after`, else the first file
// that differs.
std::string unexplained(const StartingFolder& before, const std::vector<FileOp>& ops, const FolderImage& after);

}  // namespace dugout::powercut

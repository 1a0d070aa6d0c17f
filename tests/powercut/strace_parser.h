// Reads the output of `strace -f -qq -yy -xx -s <big>` into the file ops of
// one league folder. Every string strace prints is hex-escaped (-xx) and
// every descriptor carries its path (-yy), so a name with blanks, quotes or
// any byte parses the same, and a call on the folder is known by its paths
// alone. Calls that change files in a way the model has no op for (links,
// sub-folders, vectored or mapped writes, copies inside the kernel) are
// refused rather than passed over: a recording must hold every change.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "powercut/file_ops.h"

namespace dugout::powercut {

struct Recording {
  std::vector<std::string> calls;  // the calls on the folder, as traced (strings shortened)
  std::vector<FileOp> ops;
};

struct TraceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// `folder` is the canonical path of the league folder, the program's
// working directory at its start. Throws TraceError on a call the model
// cannot represent.
Recording parse_strace(const std::string& text, const std::string& folder, const StartingFolder& start);

}  // namespace dugout::powercut

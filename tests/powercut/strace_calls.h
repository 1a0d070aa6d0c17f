// The pieces of a line of `strace -f -qq -yy -xx -s <big>`: a call, its
// string arguments (every byte hex-escaped) and its descriptor arguments
// (each with the path strace gave it).
#pragma once

#include <string>
#include <vector>

namespace dugout::powercut {

inline constexpr long kAtFdcwd = -100;

// One traced call, split at its top-level commas.
struct Call {
  std::string name;
  std::vector<std::string> args;
  long long result = -1;
  std::string text;
};

// "name(args) = result"; false for a line that is no whole call.
bool parse_call(const std::string& line, Call& call);

// A quoted string argument: its bytes, and whether strace shortened it.
struct StringArg {
  std::string bytes;
  bool shortened = false;
};
StringArg string_arg(const std::string& arg);

// "3<\x2f...>" or "AT_FDCWD<...>": the number and the path strace gave it.
struct FdArg {
  long fd = -1;
  std::string path;
};
FdArg fd_arg(const std::string& arg);

}  // namespace dugout::powercut

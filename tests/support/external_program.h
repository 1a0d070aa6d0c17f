// Programs from Debian packages that some tests run (python3's csv module,
// jq, chromium): found on PATH as a user's shell finds them. Without one the
// test is skipped with the package to install; ./test installs them all and
// sets DUGOUT_TEST_PROGRAMS_REQUIRED, under which a missing one fails.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace dugout {

// The full path of `name` on PATH, or "" when it is on none of its folders.
std::string program_on_path(const std::string& name);

// The sanitizers' options for a program run under strace: the ones the
// test was given, LeakSanitizer left out (it cannot work under ptrace and
// would end the run). For strace's -E.
std::string traced_sanitizer_options();

// In a test body: skips (or fails, see above) when `name` is not on PATH.
#define NEEDS_PROGRAM(name, package)                                                       \
  do {                                                                                     \
    if (program_on_path(name).empty()) {                                                   \
      const std::string why_ = std::string(name) + " is not on PATH (Debian package " +   \
                               package + "; ./test installs it)";                          \
      if (std::getenv("DUGOUT_TEST_PROGRAMS_REQUIRED")) FAIL() << why_;                    \
      GTEST_SKIP() << why_;                                                                \
    }                                                                                      \
  } while (0)

}  // namespace dugout

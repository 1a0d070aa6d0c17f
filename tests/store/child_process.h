// Runs a piece of the store in a forked child: with a file-size limit, the
// way a full disk looks to the program (writes past the limit fail with
// EFBIG; SIGXFSZ is ignored so that they fail instead of killing), or as an
// ordinary user.
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

#include "base/fatal.h"
#include "base/run_guard.h"

namespace dugout {

namespace store_test {

// Runs `operation` in a forked child after `prepare`. Exit status of the
// child: 0 when `operation` returned, 1 when it ended with a FatalError
// whose line on standard error is `expected`, 2 for any other message, 4 when `prepare`
// failed.
inline int run_in_child(const std::function<bool()>& prepare, const std::string& expected,
                        const std::function<void()>& operation) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (!prepare()) ::_exit(4);
    int status = 0;
    try {
      operation();
    } catch (const FatalError& error) {
      status = expected == failure_line("", error.what()) ? 1 : 2;
    } catch (...) {
      status = 3;
    }
    ::_exit(status);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline int run_with_file_limit(rlim_t limit, const std::string& expected, const std::function<void()>& operation) {
  return run_in_child(
      [limit] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit size{limit, limit};
        return ::setrlimit(RLIMIT_FSIZE, &size) == 0;
      },
      expected, operation);
}

// As a user whom file permissions stop: the test's own user, or nobody when
// the test runs as root, whom no permission stops.
inline int run_as_ordinary_user(const std::string& expected, const std::function<void()>& operation) {
  return run_in_child([] { return ::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0); }, expected,
                      operation);
}

}  // namespace store_test

}  // namespace dugout

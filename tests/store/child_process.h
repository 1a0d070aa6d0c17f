// Runs a piece of the store in a forked child with a file-size limit, the
// way a full disk looks to the program: writes past the limit fail with
// EFBIG (SIGXFSZ is ignored so that they fail instead of killing).
#pragma once

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

#include "model/fatal.h"

namespace store_test {

// Exit status of the child: 0 when `operation` returned, 1 when it ended
// with a FatalError whose message is `expected`, 2 for any other message.
inline int run_with_file_limit(rlim_t limit, const std::string& expected, const std::function<void()>& operation) {
  const pid_t child = ::fork();
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit size{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &size);
    int status = 0;
    try {
      operation();
    } catch (const FatalError& error) {
      status = expected == error.what() ? 1 : 2;
    } catch (...) {
      status = 3;
    }
    ::_exit(status);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace store_test

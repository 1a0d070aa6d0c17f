// The real program (DUGOUT_BINARY) run headless in a league folder: its
// keys are the bytes written to its standard input, its screen is drawn
// nowhere, and what it writes on standard error is collected.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <stdexcept>
#include <string>

namespace dugout {

namespace store_test {

class ProgramRun {
 public:
  // Starts the program in `folder`. A file-size limit other than
  // RLIM_INFINITY makes every write past it fail (SIGXFSZ ignored), the
  // way a full disk does.
  explicit ProgramRun(const std::string& folder, rlim_t file_limit = RLIM_INFINITY);
  ~ProgramRun();  // kills the program if it still runs
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  void send(const std::string& keys);
  void close_input();
  // Waits up to timeout_ms for the program to end; its exit status,
  // 128 + the signal that ended it, or -1 when it still runs.
  int wait_exit(int timeout_ms);
  void kill_now();
  pid_t pid() const { return pid_; }
  // Readable once the program has ended (a pidfd), for poll().
  int exit_fd() const { return pidfd_; }
  // Everything the program wrote on standard error (complete once it ended).
  std::string error_output();

 private:
  pid_t pid_ = -1;
  int pidfd_ = -1;
  int input_ = -1;
  int errors_ = -1;
  int status_ = -1;
  std::string error_text_;
};

// Runs the program to its end with `keys` as its whole input.
struct RunResult {
  int status;
  std::string errors;
};
RunResult run_program(const std::string& folder, const std::string& keys, rlim_t file_limit = RLIM_INFINITY);


inline ProgramRun::ProgramRun(const std::string& folder, rlim_t file_limit) {
  int in[2], err[2];
  if (::pipe2(in, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork");
  if (pid_ == 0) {
    ::dup2(in[0], 0);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(err[1], 2);
    if (file_limit != RLIM_INFINITY) {
      std::signal(SIGXFSZ, SIG_IGN);  // stays ignored across exec
      const rlimit size{file_limit, file_limit};
      ::setrlimit(RLIMIT_FSIZE, &size);
    }
    if (::chdir(folder.c_str()) != 0) ::_exit(126);
    ::execl(DUGOUT_BINARY, DUGOUT_BINARY, static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(err[1]);
  input_ = in[1];
  errors_ = err[0];
  pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
  // A program that ends before reading all its keys must not kill the test.
  std::signal(SIGPIPE, SIG_IGN);
}

inline ProgramRun::~ProgramRun() {
  if (status_ < 0 && pid_ > 0) {
    ::kill(pid_, SIGKILL);
    wait_exit(5000);
  }
  if (input_ >= 0) ::close(input_);
  if (errors_ >= 0) ::close(errors_);
  if (pidfd_ >= 0) ::close(pidfd_);
}

inline void ProgramRun::send(const std::string& keys) {
  std::size_t done = 0;
  while (done < keys.size()) {
    const ssize_t wrote = ::write(input_, keys.data() + done, keys.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return;  // the program has ended
    done += static_cast<std::size_t>(wrote);
  }
}

inline void ProgramRun::close_input() {
  if (input_ >= 0) ::close(input_);
  input_ = -1;
}

inline int ProgramRun::wait_exit(int timeout_ms) {
  if (status_ >= 0) return status_;
  int status = 0;
  if (pidfd_ >= 0) {
    pollfd ready{pidfd_, POLLIN, 0};
    int polled;
    do polled = ::poll(&ready, 1, timeout_ms);
    while (polled < 0 && errno == EINTR);
    if (polled == 0 || ::waitpid(pid_, &status, 0) != pid_) return -1;
  } else {
    // Without pidfds (old kernels) the end is polled for every few milliseconds.
    for (int waited = 0; ::waitpid(pid_, &status, WNOHANG) != pid_; waited += 5) {
      if (waited >= timeout_ms) return -1;
      ::poll(nullptr, 0, 5);
    }
  }
  status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return status_;
}

inline void ProgramRun::kill_now() {
  if (status_ < 0) ::kill(pid_, SIGKILL);
}

inline std::string ProgramRun::error_output() {
  char chunk[512];
  pollfd ready{errors_, POLLIN, 0};
  while (::poll(&ready, 1, status_ >= 0 ? 1000 : 0) > 0) {
    const ssize_t got = ::read(errors_, chunk, sizeof chunk);
    if (got <= 0) break;
    error_text_.append(chunk, static_cast<std::size_t>(got));
  }
  return error_text_;
}

inline RunResult run_program(const std::string& folder, const std::string& keys, rlim_t file_limit) {
  ProgramRun run(folder, file_limit);
  run.send(keys);
  run.close_input();
  const int status = run.wait_exit(20000);
  return {status, run.error_output()};
}


}  // namespace store_test

}  // namespace dugout

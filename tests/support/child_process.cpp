/*
 * Runs a program, or a piece of the test itself, in a child process and reports how it ended.
 * Child starts the program on pipes, and pump moves input and output in one poll loop so that
 * neither side blocks for good on a full pipe. status_ stays kStillRunning until reap collects the
 * process, and the other methods rely on it to avoid waiting twice. run_child shows the order of
 * use: send, close the input, wait, kill. run_in_child instead forks the test and turns the
 * outcome of an operation into an exit code.
 */
#include "support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <stdexcept>

#include "base/fatal.h"
#include "base/run_guard.h"

#ifdef DUGOUT_COVERAGE
extern "C" void __gcov_dump();  // libgcov's: writes the counts now
#endif

namespace dugout {

namespace {

using Clock = std::chrono::steady_clock;

// Sets the descriptor to -1, which makes a second call harmless and tells pump to leave it out of
// the poll.
void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Reads what the pipe holds now; closes and forgets it at its end.
void drain(int& fd, std::string& into) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      into.append(buffer, static_cast<std::size_t>(got));
      continue;
    }
    if (got < 0 && errno == EINTR) continue;
    // The pipes are non-blocking: EAGAIN means empty for now and keeps the pipe open, while 0
    // means that no writer is left.
    if (got == 0 || errno != EAGAIN) close_fd(fd);
    return;
  }
}

// A deadline already past gives zero, so ppoll looks once without waiting. 1.5 s left becomes {1,
// 500000000}.
timespec until(Clock::time_point deadline) {
  const auto left = std::max(deadline - Clock::now(), Clock::duration::zero());
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
  return {static_cast<time_t>(seconds.count()),
          static_cast<long>(std::chrono::duration_cast<std::chrono::nanoseconds>(left - seconds).count())};
}

}  // namespace

Child::Child(const std::vector<std::string>& argv, const ChildSetup& setup) {
  // A program that ends before it has read all its input must not end the test.
  std::signal(SIGPIPE, SIG_IGN);
  // Everything the child needs is made before the fork: between the fork
  // and exec only async-signal-safe calls.
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  int in[2], out[2] = {-1, -1}, err[2] = {-1, -1};
  // Close-on-exec keeps the program from holding the write end of its own input, which would hide
  // the end of input from it. The copies made by dup2 do not inherit the flag.
  if (::pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  if (!setup.discard_output && (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0))
    throw std::runtime_error("pipe failed");
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (null < 0) throw std::runtime_error("cannot open /dev/null");
  const char* folder = setup.folder.empty() ? nullptr : setup.folder.c_str();
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    ::dup2(in[0], 0);
    ::dup2(setup.discard_output ? null : out[1], 1);
    ::dup2(setup.discard_output ? null : err[1], 2);
    // Ignored signals stay ignored across exec: the program gets its own.
    std::signal(SIGPIPE, SIG_DFL);
    if (setup.file_limit != RLIM_INFINITY) {
      // A write past the limit then fails with an error instead of killing the program, as the
      // ignored signal carries over exec.
      std::signal(SIGXFSZ, SIG_IGN);
      const rlimit size{setup.file_limit, setup.file_limit};
      if (::setrlimit(RLIMIT_FSIZE, &size) != 0) ::_exit(126);
    }
    // Comes before execv, so a relative program path is looked up from this folder. 126 means that
    // the setup failed, 127 that the program could not be started.
    if (folder && ::chdir(folder) != 0) ::_exit(126);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(null);
  ::close(in[0]);
  input_ = in[1];
  ::fcntl(input_, F_SETFL, O_NONBLOCK);
  // The parent must give up its write ends, or drain would never see the end of the output.
  if (!setup.discard_output) {
    ::close(out[1]);
    ::close(err[1]);
    output_ = out[0];
    errors_ = err[0];
    ::fcntl(output_, F_SETFL, O_NONBLOCK);
    ::fcntl(errors_, F_SETFL, O_NONBLOCK);
  }
  // A pidfd becomes readable when the process ends, so one ppoll can wait for output and exit
  // together.
  pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
  if (pidfd_ < 0) {
    // The destructor does not run when a constructor throws, so the child is ended and collected
    // here.
    kill_now();
    throw std::runtime_error("pidfd_open failed");
  }
}

Child::~Child() {
  kill_now();
  close_fd(input_);
  close_fd(output_);
  close_fd(errors_);
  close_fd(pidfd_);
}

// Without until_exit it returns once the input is written or refused; with it, once the program
// has ended. Output is read in both modes, since a program stuck on a full output pipe would stop
// reading its input. Running out of time is not reported: the caller sees it from status_.
void Child::pump(std::string_view& input, Clock::time_point deadline, bool until_exit) {
  for (;;) {
    if (!until_exit && (input.empty() || input_ < 0)) return;
    pollfd fds[4];
    nfds_t count = 0;
    // Polled only while bytes remain, because a pipe with room is ready at once and would make the
    // loop spin.
    if (!input.empty() && input_ >= 0) fds[count++] = {input_, POLLOUT, 0};
    if (output_ >= 0) fds[count++] = {output_, POLLIN, 0};
    if (errors_ >= 0) fds[count++] = {errors_, POLLIN, 0};
    if (until_exit && status_ == kStillRunning) fds[count++] = {pidfd_, POLLIN, 0};
    if (count == 0 || (until_exit && status_ != kStillRunning && output_ < 0 && errors_ < 0)) return;
    const timespec limit = until(deadline);
    const int ready = ::ppoll(fds, count, &limit, nullptr);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return;
    for (nfds_t i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == input_) {
        const ssize_t put = ::write(input_, input.data(), input.size());
        // A non-blocking write may take only part; the rest waits for the next round.
        if (put > 0) input.remove_prefix(static_cast<std::size_t>(put));
        if (put < 0 && errno != EAGAIN && errno != EINTR) {
          input = {};  // the program has closed its input
          close_fd(input_);
        }
      } else if (fds[i].fd == output_) {
        drain(output_, out_text_);
      } else if (fds[i].fd == errors_) {
        drain(errors_, err_text_);
      } else {
        reap();
      }
    }
    if (status_ != kStillRunning) {
      // What it wrote before it ended; a program it started may still hold
      // the pipes open, so only what is there now.
      if (output_ >= 0) drain(output_, out_text_);
      if (errors_ >= 0) drain(errors_, err_text_);
      if (until_exit) return;
    }
  }
}

// Blocks until the process ends, so it is called after the pidfd reports or after SIGKILL. Exit
// code 3 gives 3, and death by signal 9 gives 128 + 9 = 137.
void Child::reap() {
  int status = 0;
  pid_t got;
  do got = ::wait4(pid_, &status, 0, &usage_);
  while (got < 0 && errno == EINTR);
  status_ = WIFSIGNALED(status) ? 128 + WTERMSIG(status) : WEXITSTATUS(status);
}

void Child::send(std::string_view bytes, Clock::duration limit) { pump(bytes, Clock::now() + limit, false); }

void Child::close_input() { close_fd(input_); }

// Returns kStillRunning when the limit runs out, and the program keeps running. After an exit it
// returns the stored status at once.
int Child::wait_exit(Clock::duration limit) {
  std::string_view nothing;
  if (status_ == kStillRunning) pump(nothing, Clock::now() + limit, true);
  return status_;
}

void Child::kill_now() {
  // A pid of 0 or -1 would signal a whole group of processes, and the pid of a collected child may
  // already belong to another one.
  if (pid_ <= 0 || status_ != kStillRunning) return;
  ::kill(pid_, SIGKILL);
  reap();
}

ChildResult run_child(const std::vector<std::string>& argv, std::string_view input, Clock::duration limit,
                      const ChildSetup& setup) {
  Child child(argv, setup);
  const auto deadline = Clock::now() + limit;
  child.send(input, limit);
  child.close_input();
  // Sending and waiting share one limit: of 5 s, 2 s spent sending leave 3. The status is taken
  // before the kill, so a timeout shows as kStillRunning and not as 137.
  const int status = child.wait_exit(deadline - Clock::now());
  child.kill_now();
  return {status, child.out(), child.err()};
}

ChildResult run_piped(const std::string& folder, const std::vector<std::string>& args, std::string_view input,
                      int timeout_ms, const std::string& program) {
  std::vector<std::string> argv = {program};
  argv.insert(argv.end(), args.begin(), args.end());
  return run_child(argv, input, std::chrono::milliseconds(timeout_ms), {folder});
}

// Returns 0 when the operation finishes, 1 for the expected fatal line, 2 for another one, 3 for
// any other exception and 4 when prepare fails. A signal gives 128 plus its number. The fork works
// on a copy of memory, so changes to globals do not reach the test.
int run_in_child(const std::function<bool()>& prepare, const std::string& expected,
                 const std::function<void()>& operation) {
  const pid_t child = ::fork();
  if (child < 0) throw std::runtime_error("fork failed");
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
    // The copy ends without the test's exit handlers; a coverage build
    // still counts what it ran.
#ifdef DUGOUT_COVERAGE
    __gcov_dump();
#endif
    ::_exit(status);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// The limit is set in the forked copy, so the test's own files stay unlimited.
int run_with_file_limit(rlim_t limit, const std::string& expected, const std::function<void()>& operation) {
  return run_in_child(
      [limit] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit size{limit, limit};
        return ::setrlimit(RLIMIT_FSIZE, &size) == 0;
      },
      expected, operation);
}

// Root passes file permission checks, so it gives up its rights first. The group goes before the
// user, as setgid would be refused afterwards.
int run_as_ordinary_user(const std::string& expected, const std::function<void()>& operation) {
  return run_in_child([] { return ::geteuid() != 0 || (::setgid(65534) == 0 && ::setuid(65534) == 0); }, expected,
                      operation);
}

}  // namespace dugout

// The one way the tests start another program (the build's dugout,
// dugout-report or dugout-import, or Debian's python3, jq, chromium): its
// standard input fed from the test, its output collected while it runs, a
// time limit on every wait, and the program killed when the test is done
// with it. A program still running at the end of a wait is told apart from
// one that ended or was killed: kStillRunning.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dugout {

inline constexpr int kStillRunning = -1;

struct ChildSetup {
  std::string folder;                 // its working directory; "" for the test's own
  rlim_t file_limit = RLIM_INFINITY;  // writes past it fail (SIGXFSZ ignored), as on a full disk
  bool discard_output = false;        // standard output and error to /dev/null, never read
};

class Child {
 public:
  // Starts argv[0] (a path) with the arguments after it.
  explicit Child(const std::vector<std::string>& argv, const ChildSetup& setup = {});
  ~Child();  // kills the program if it still runs
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // Writes all of `bytes` to its standard input, collecting its output
  // meanwhile; stops early once the program has closed its input, or at
  // the limit.
  void send(std::string_view bytes, std::chrono::steady_clock::duration limit = std::chrono::seconds(120));
  void close_input();
  // Waits up to `limit` for the program to end: its exit status, 128 + the
  // signal that ended it, or kStillRunning.
  int wait_exit(std::chrono::steady_clock::duration limit);
  // Kills it now, if it still runs, and waits for its end.
  void kill_now();

  pid_t pid() const { return pid_; }
  // Readable once the program has ended (a pidfd), for poll().
  int exit_fd() const { return pidfd_; }
  // What it wrote so far; all of it once wait_exit has seen its end.
  const std::string& out() const { return out_text_; }
  const std::string& err() const { return err_text_; }
  // What it used (its peak memory: ru_maxrss), once it has ended.
  const rusage& usage() const { return usage_; }

 private:
  // Moves bytes until the deadline: `input` into the program and its output
  // out of it; with until_exit also until it has ended, else only until
  // `input` is all written.
  void pump(std::string_view& input, std::chrono::steady_clock::time_point deadline, bool until_exit);
  void reap();

  pid_t pid_ = -1;
  int pidfd_ = -1;
  int input_ = -1;
  int output_ = -1;
  int errors_ = -1;
  int status_ = kStillRunning;
  std::string out_text_;
  std::string err_text_;
  rusage usage_{};
};

struct ChildResult {
  int status = kStillRunning;  // exit status, 128 + signal, or kStillRunning when killed at the limit
  std::string out;
  std::string err;
};

// Runs argv to its end with `input` as its whole standard input; a program
// still running after `limit` is killed and reported as kStillRunning.
ChildResult run_child(const std::vector<std::string>& argv, std::string_view input = {},
                      std::chrono::steady_clock::duration limit = std::chrono::seconds(120),
                      const ChildSetup& setup = {});

// The build's dugout with `args` in `folder`, `input` on its standard
// input: the end-to-end tests' usual run.
ChildResult run_piped(const std::string& folder, const std::vector<std::string>& args, std::string_view input,
                      int timeout_ms = 5000, const std::string& program = DUGOUT_BINARY);

// Runs `operation` in a forked copy of the test itself after `prepare`, for
// what must not touch the test's own process (a file-size limit, another
// user). The copy's exit status: 0 when `operation` returned, 1 when it
// ended with a FatalError whose message is `expected`, 2 for another
// message, 3 for anything else thrown, 4 when `prepare` failed; 128 + a
// signal that ended it.
int run_in_child(const std::function<bool()>& prepare, const std::string& expected,
                 const std::function<void()>& operation);

// run_in_child with a file-size limit, the way a full disk looks to the
// program: writes past the limit fail with EFBIG.
int run_with_file_limit(rlim_t limit, const std::string& expected, const std::function<void()>& operation);

// run_in_child as a user whom file permissions stop: the test's own user,
// or nobody when the test runs as root, whom no permission stops.
int run_as_ordinary_user(const std::string& expected, const std::function<void()>& operation);

}  // namespace dugout

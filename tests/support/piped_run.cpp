/*
 * Runs a program to its end over three pipes, feeding its input and collecting both outputs in a
 * single poll loop. Serving all three together keeps the two processes from blocking on each
 * other's full pipes. The loop ends when both outputs are closed or the deadline passes; the child
 * is then reaped and its status decoded.
 */
#include "support/piped_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <string_view>

namespace dugout {

namespace {

using Clock = std::chrono::steady_clock;

void make_pipe(int fds[2]) {
  // Close-on-exec drops the original descriptors in the program, while the dup2 copies stay open.
  // Otherwise it would hold the write end of its own input and never see its end.
  if (pipe2(fds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
}

// Reads what is there; closes and forgets the descriptor at its end.
void drain(int& fd, std::string& into) {
  char buffer[4096];
  ssize_t n = read(fd, buffer, sizeof buffer);
  if (n > 0) {
    // One read takes at most 4096 bytes; the next poll reports whatever remains.
    into.append(buffer, static_cast<std::size_t>(n));
  } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
    close(fd);
    fd = -1;
  }
}

}  // namespace

PipedResult run_piped(const std::string& cwd, const std::vector<std::string>& args, const std::string& input,
                      int timeout_ms, const std::string& program) {
  int in[2], out[2], err[2];
  make_pipe(in);
  make_pipe(out);
  make_pipe(err);
  std::vector<std::string> argv_strings{program};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : argv_strings) argv.push_back(s.data());
  argv.push_back(nullptr);

  pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    dup2(in[0], 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    if (chdir(cwd.c_str()) != 0) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(in[0]);
  close(out[1]);
  close(err[1]);
  int to_child = in[1], from_out = out[0], from_err = err[0];
  // A blocking write larger than the pipe's free space would stall here, with the outputs unread
  // and the deadline unchecked.
  fcntl(to_child, F_SETFL, O_NONBLOCK);
  // The program may end before it has read everything: no SIGPIPE for us.
  signal(SIGPIPE, SIG_IGN);

  PipedResult result;
  std::string_view pending = input;
  // With nothing to send, the program must see the end of its input at once.
  if (pending.empty()) {
    close(to_child);
    to_child = -1;
  }
  auto deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
  while (from_out >= 0 || from_err >= 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd fds[3];
    nfds_t count = 0;
    if (to_child >= 0) fds[count++] = pollfd{to_child, POLLOUT, 0};
    if (from_out >= 0) fds[count++] = pollfd{from_out, POLLIN, 0};
    if (from_err >= 0) fds[count++] = pollfd{from_err, POLLIN, 0};
    // A timeout or an interrupted poll goes back to the deadline check.
    if (poll(fds, count, static_cast<int>(left)) <= 0) continue;
    for (nfds_t i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      if (fds[i].fd == to_child) {
        ssize_t n = write(to_child, pending.data(), pending.size());
        if (n > 0) pending.remove_prefix(static_cast<std::size_t>(n));
        // A failed write other than a retryable one, such as EPIPE, gives up the remaining input
        // but keeps collecting output.
        if (pending.empty() || (n < 0 && errno != EAGAIN && errno != EINTR)) {
          close(to_child);
          to_child = -1;
        }
      } else if (fds[i].fd == from_out) {
        drain(from_out, result.out);
      } else {
        drain(from_err, result.err);
      }
    }
  }
  for (int fd : {to_child, from_out, from_err}) {
    if (fd >= 0) close(fd);
  }
  // Both output pipes closed means the program has ended (or closed them
  // itself, which it never does); a timeout kills it.
  bool timed_out = Clock::now() >= deadline;
  if (timed_out) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Status stays -1, but the output collected before the kill is returned.
  if (timed_out) return result;
  if (WIFEXITED(status)) result.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.status = 128 + WTERMSIG(status);
  return result;
}

}  // namespace dugout

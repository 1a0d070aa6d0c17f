#include "console/signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>

#include "console/console.h"

namespace dugout {

namespace {

volatile std::sig_atomic_t g_end_signal = 0;
volatile std::sig_atomic_t g_resized = 0;
int g_wake_pipe[2] = {-1, -1};

// Precomputed for the crash handler, which may call nothing but
// async-signal-safe functions.
struct CrashRestore {
  volatile std::sig_atomic_t armed = 0;
  int fd = -1;
  char bytes[256] = {};
  std::size_t size = 0;
  int tty_fd = -1;
  termios saved{};
};
CrashRestore g_crash;

constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};
// SIGQUIT (Ctrl-\) and SIGSYS end the process with a core dump, like a crash.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGQUIT, SIGSYS};

void wake() {
  if (g_wake_pipe[1] < 0) return;
  int saved_errno = errno;
  char byte = 0;
  // A full pipe already holds a wake-up; nothing is lost when this fails.
  [[maybe_unused]] ssize_t n = ::write(g_wake_pipe[1], &byte, 1);
  errno = saved_errno;
}

void on_end_signal(int signal) {
  if (g_end_signal == 0) g_end_signal = signal;
  wake();
}

void on_resize(int) {
  g_resized = 1;
  wake();
}

void on_crash(int signal) {
  if (g_crash.armed) {
    g_crash.armed = 0;
    std::size_t done = 0;
    while (done < g_crash.size) {
      ssize_t n = ::write(g_crash.fd, g_crash.bytes + done, g_crash.size - done);
      if (n <= 0 && errno != EINTR) break;
      if (n > 0) done += static_cast<std::size_t>(n);
    }
    if (g_crash.tty_fd >= 0) ::tcsetattr(g_crash.tty_fd, TCSANOW, &g_crash.saved);
  }
  // The handler was installed with SA_RESETHAND: raising again ends the
  // process by the signal, core dump included.
  ::raise(signal);
}

void set_handler(int signal, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  ::sigaction(signal, &action, nullptr);
}

}  // namespace

void install_signal_handlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  if (::pipe(g_wake_pipe) == 0) {
    for (int fd : g_wake_pipe) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
      ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
  } else {
    g_wake_pipe[0] = g_wake_pipe[1] = -1;
  }
  // No SA_RESTART: a blocking read is interrupted so the wait sees the signal.
  for (int signal : kEndSignals) set_handler(signal, on_end_signal, 0);
  set_handler(SIGWINCH, on_resize, 0);
  for (int signal : kCrashSignals) set_handler(signal, on_crash, SA_RESETHAND | SA_NODEFER);
}

int signal_wakeup_fd() { return g_wake_pipe[0]; }

void drain_signal_wakeups() {
  if (g_wake_pipe[0] < 0) return;
  char bytes[64];
  while (::read(g_wake_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

int pending_end_signal() { return g_end_signal; }

void note_hang_up() {
  if (g_end_signal == 0) g_end_signal = SIGHUP;
}

bool take_resize() {
  if (!g_resized) return false;
  g_resized = 0;
  return true;
}

void arm_crash_restore(int fd, std::string_view restore, int tty_fd, const termios& saved) {
  g_crash.armed = 0;
  g_crash.fd = fd;
  g_crash.size = std::min(restore.size(), sizeof g_crash.bytes);
  std::memcpy(g_crash.bytes, restore.data(), g_crash.size);
  g_crash.tty_fd = tty_fd;
  g_crash.saved = saved;
  g_crash.armed = 1;
}

void disarm_crash_restore() { g_crash.armed = 0; }

int console_pending_signal() { return pending_end_signal(); }

}  // namespace dugout

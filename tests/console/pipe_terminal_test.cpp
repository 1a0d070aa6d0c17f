// Keys from a standard input that is not a terminal, and how the key wait
// ends: at the end of the input, on a read error, on an ending signal.
#include "console/pipe_terminal.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "base/fatal.h"
#include "console/console.h"
#include "console/signals.h"

namespace dugout {

namespace {

// Makes `fd` the process's standard input while the object lives.
class StdinFrom {
 public:
  explicit StdinFrom(int fd) : saved_(::dup(STDIN_FILENO)) {
    ::dup2(fd, STDIN_FILENO);
    ::close(fd);
  }
  ~StdinFrom() {
    ::dup2(saved_, STDIN_FILENO);
    ::close(saved_);
  }

 private:
  int saved_;
};

// A pipe holding `bytes`; its writing end stays open when `keep_open`.
int pipe_with(const std::string& bytes, int* writer = nullptr) {
  int ends[2];
  if (::pipe(ends) != 0) ADD_FAILURE() << "pipe";
  EXPECT_EQ(::write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  if (writer)
    *writer = ends[1];
  else
    ::close(ends[1]);
  return ends[0];
}

std::vector<int> all_keys(Terminal& terminal) {
  std::vector<int> keys;
  for (int key = terminal.read_key(); key != kKeyEnd; key = terminal.read_key()) keys.push_back(key);
  return keys;
}

TEST(PipeTerminal, KeysAreTheBytesOfStandardInputUntilItsEnd) {
  StdinFrom in(pipe_with(std::string("a1\r\n\x7f\b\x1b\x81\xff", 9)));
  PipeTerminal terminal;
  std::vector<int> expected = {'a', '1', kKeyEnter, kKeyEnter, kKeyBackspace, kKeyBackspace, kKeyOther, 0x81, 0xFF};
  EXPECT_EQ(all_keys(terminal), expected);
  EXPECT_EQ(terminal.read_key(), kKeyEnd);
}

TEST(PipeTerminal, ReadErrorEndsTheInputInsteadOfRetryingForever) {
  // Reading a directory fails with EISDIR every time.
  StdinFrom in(::open("/", O_RDONLY | O_DIRECTORY));
  PipeTerminal terminal;
  EXPECT_EQ(terminal.read_key(), kKeyEnd);
}

TEST(PipeTerminal, ConsoleThrowsInputEndedAtTheEndOfThePipe) {
  StdinFrom in(pipe_with("k"));
  console_init(std::make_unique<PipeTerminal>());
  EXPECT_EQ(wait_for_key(), 'k');
  EXPECT_THROW(wait_for_key(), InputEnded);
}

// In a child process, so that the recorded signal does not stay behind.
TEST(PipeTerminalDeathTest, EndingSignalEndsABlockedKeyWait) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    EXPECT_EXIT(
        {
          install_signal_handlers();
          int writer = -1;
          StdinFrom in(pipe_with("", &writer));  // nothing to read, and no end either
          PipeTerminal terminal;
          std::thread sender([signal] { ::kill(::getpid(), signal); });
          int key = terminal.read_key();
          sender.join();
          std::_Exit(key == kKeyEnd && console_pending_signal() == signal ? 0 : 1);
        },
        testing::ExitedWithCode(0), "")
        << signal;
  }
}

TEST(PipeTerminalDeathTest, KeysAlreadyReadDoNotOutrunTheSignal) {
  EXPECT_EXIT(
      {
        install_signal_handlers();
        StdinFrom in(pipe_with("abc"));
        PipeTerminal terminal;
        int first = terminal.read_key();
        ::raise(SIGTERM);
        int second = terminal.read_key();
        std::_Exit(first == 'a' && second == kKeyEnd ? 0 : 1);
      },
      testing::ExitedWithCode(0), "");
}

TEST(SignalsDeathTest, CrashPutsTheTerminalBackAndStillEndsByTheSignal) {
  for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    EXPECT_EXIT(
        {
          install_signal_handlers();
          termios none{};
          arm_crash_restore(STDERR_FILENO, "terminal put back", -1, none);
          ::raise(signal);
        },
        testing::KilledBySignal(signal), "terminal put back")
        << signal;
  }
}

TEST(SignalsDeathTest, NothingIsWrittenOnceTheTerminalIsBack) {
  EXPECT_EXIT(
      {
        install_signal_handlers();
        termios none{};
        arm_crash_restore(STDERR_FILENO, "terminal put back", -1, none);
        disarm_crash_restore();
        std::fputs("only this", stderr);
        ::raise(SIGSEGV);
      },
      testing::KilledBySignal(SIGSEGV), "^only this$");
}

}  // namespace

}  // namespace dugout

// A program ended by SIGINT, SIGTERM or SIGHUP unwinds like one whose input
// ended, puts the terminal back and reports the signal in its exit status.
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <thread>

#include "console/console.h"
#include "console/pipe_terminal.h"
#include "console/signals.h"
#include "shell/startup.h"
#include "support/scratch_dir.h"

namespace dugout {

namespace {

// Runs the program on a keyboard pipe that has sent the title key and then
// stays silent, sends `signal` to it, and returns its status.
int run_until(int signal) {
  int status = -1;
  {
    ScratchDir league;
    install_signal_handlers();
    int ends[2];
    if (::pipe(ends) != 0) return -2;
    if (::write(ends[1], "x", 1) != 1) return -3;
    ::dup2(ends[0], STDIN_FILENO);
    console_init(std::make_unique<PipeTerminal>());
    std::thread sender([signal] { ::kill(::getpid(), signal); });
    status = run_dugout();
    sender.join();
  }
  return status;
}

TEST(SignalExitDeathTest, EndingSignalsGiveStatus128PlusTheSignal) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP})
    EXPECT_EXIT(std::_Exit(run_until(signal)), testing::ExitedWithCode(128 + signal), "") << signal;
}

}  // namespace

}  // namespace dugout

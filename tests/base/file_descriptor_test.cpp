// The base room's checked reads: a stream read again after a signal cut it
// short, and what a read of a folder's name opens.
#include "base/file_descriptor.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>

#include "support/scratch_dir.h"

namespace dugout {
namespace {

std::atomic<bool> alarm_ran{false};
void on_alarm(int) { alarm_ran = true; }

TEST(ReadSome, ASignalDuringTheReadIsNoFailure) {
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  // No SA_RESTART: the signal cuts the waiting read short with EINTR.
  struct sigaction action {}, before {};
  action.sa_handler = on_alarm;
  ASSERT_EQ(::sigaction(SIGALRM, &action, &before), 0);
  // The writer thread never takes the signal, so it reaches the reader.
  sigset_t alarm;
  sigemptyset(&alarm);
  sigaddset(&alarm, SIGALRM);
  ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &alarm, nullptr), 0);
  std::thread writer([&] {
    while (!alarm_ran) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_EQ(::write(pipe_ends[1], "abc", 3), 3);
    ::close(pipe_ends[1]);
  });
  ASSERT_EQ(::pthread_sigmask(SIG_UNBLOCK, &alarm, nullptr), 0);
  const itimerval once{{0, 0}, {0, 20000}};
  ASSERT_EQ(::setitimer(ITIMER_REAL, &once, nullptr), 0);
  char bytes[8] = {};
  const long got = read_some(pipe_ends[0], bytes, sizeof bytes);
  writer.join();
  ::sigaction(SIGALRM, &before, nullptr);
  EXPECT_TRUE(alarm_ran);
  ASSERT_EQ(got, 3);
  EXPECT_EQ(std::string(bytes, 3), "abc");
  EXPECT_EQ(read_some(pipe_ends[0], bytes, sizeof bytes), 0) << "the end of the stream";
  ::close(pipe_ends[0]);
  EXPECT_EQ(read_some(pipe_ends[0], bytes, sizeof bytes), -1);
  EXPECT_EQ(errno, EBADF);
}

TEST(OpenFolder, OpensAFolderAndNothingElse) {
  ScratchDir dir;
  write_file("plain", "x");
  EXPECT_TRUE(open_folder(".").is_open());
  EXPECT_FALSE(open_folder("plain").is_open());
  EXPECT_EQ(errno, ENOTDIR);
  EXPECT_FALSE(open_folder("missing").is_open());
}

}  // namespace
}  // namespace dugout

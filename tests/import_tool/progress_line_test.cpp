// The progress line shows on a terminal, never in a pipe.
#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "import_tool/progress_line.h"

namespace dugout {
namespace {

// Reads until read() gives 0 or an error: a pipe gives 0 at its end, a terminal's master side an
// error on Linux. Either comes only when the other end is closed, so callers close it first or
// this would wait forever.
std::string drain(int fd) {
  std::string text;
  char buffer[256];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
  return text;
}

TEST(ProgressLine, OnATerminalFromAFewThousandLines) {
  int master = -1, slave = -1;
  ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  {
    // The inner block ends the progress line's life while the slave is still open, as blanking the
    // line needs it.
    ProgressLine progress(slave, true);
    progress.lines_read(ProgressLine::kStep);  // too few to show
    progress.lines_read(2 * ProgressLine::kStep);
    progress.teams_written(3, 14);
  }
  ::close(slave);
  const std::string shown = drain(master);
  ::close(master);
  EXPECT_EQ(shown.find("4096 lines"), std::string::npos);
  EXPECT_NE(shown.find("8192 lines read"), std::string::npos) << shown;
  EXPECT_NE(shown.find("3 of 14 team files written"), std::string::npos) << shown;
  EXPECT_EQ(shown.back(), '\r') << "the line is blanked at the end";
}

TEST(ProgressLine, NothingInAPipe) {
  int pipe_fds[2];
  ASSERT_EQ(::pipe(pipe_fds), 0);
  {
    // The flag is true as in the terminal test, so the silence comes from the kind of descriptor
    // alone.
    ProgressLine progress(pipe_fds[1], true);
    progress.lines_read(2 * ProgressLine::kStep);
  }
  ::close(pipe_fds[1]);
  EXPECT_EQ(drain(pipe_fds[0]), "");
  ::close(pipe_fds[0]);
}

}  // namespace
}  // namespace dugout

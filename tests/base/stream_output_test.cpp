// A report written as it is made: whole and in order through one buffer,
// in blocks rather than all at the end, and a write that fails stops it.
#include "base/stream_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include <gtest/gtest.h>

#include "support/scratch_dir.h"

namespace dugout {
namespace {

// The text of line k of a long report.
std::string line(int k) { return "line " + std::to_string(k) + std::string(static_cast<std::size_t>(k % 97), 'x') + "\n"; }

std::string read_file(const std::string& path) {
  std::string bytes;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  char buffer[65536];
  for (ssize_t got; fd >= 0 && (got = ::read(fd, buffer, sizeof buffer)) > 0;) bytes.append(buffer, static_cast<std::size_t>(got));
  if (fd >= 0) ::close(fd);
  return bytes;
}

TEST(StreamOutput, ALongReportArrivesWholeWrittenInBlocks) {
  ScratchDir folder;
  const int fd = ::open("report", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  std::string expected;
  {
    StreamOutput out(fd, "cannot write the report");
    for (int k = 0; k < 20000; ++k) {
      const std::string text = line(k);
      expected += text;
      // Every way in: a text, a byte at a time, and room filled in place.
      if (k % 3 == 0) {
        out.append(text);
      } else if (k % 3 == 1) {
        for (char c : text) out.append(c);
      } else {
        char* at = out.room(text.size());
        at = std::copy(text.begin(), text.end(), at);
        out.commit(at);
      }
      // Never more than a block held back.
      ASSERT_LE(expected.size() - out.written(), StreamOutput::kBlock);
    }
    EXPECT_GT(out.written(), 0u);
    out.append(std::string(3 * StreamOutput::kBlock + 5, 'z'));  // longer than the buffer
    expected += std::string(3 * StreamOutput::kBlock + 5, 'z');
    out.flush();
    EXPECT_EQ(out.written(), expected.size());
  }
  ::close(fd);
  EXPECT_EQ(read_file("report"), expected);
}

TEST(StreamOutput, AFullDiskStopsTheReport) {
  const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  StreamOutput out(fd, "cannot write the report");
  out.append("a report");
  try {
    out.flush();
    ADD_FAILURE() << "the write to a full disk went through";
  } catch (const OutputFailure& failure) {
    EXPECT_EQ(failure.error, ENOSPC);
    EXPECT_STREQ(failure.what(), "cannot write the report");
  }
  // The same once the buffer fills, without a flush.
  bool stopped = false;
  try {
    for (std::size_t k = 0; k <= StreamOutput::kBlock; ++k) out.append('x');
  } catch (const OutputFailure&) {
    stopped = true;
  }
  EXPECT_TRUE(stopped);
  ::close(fd);
}

TEST(StreamOutput, DiscardLeavesNothingUnwritten) {
  std::string collected = "before ";
  {
    StreamOutput out(collected);
    out.append("half a report");
    out.discard();
    out.append("another");
    out.flush();
  }
  EXPECT_EQ(collected, "before another");
  // Into a string everything collected goes, however many blocks it took.
  {
    StreamOutput out(collected);
    out.append(std::string(2 * StreamOutput::kBlock, 'y'));
    out.discard();
    out.flush();
  }
  EXPECT_EQ(collected, "before another");
}

}  // namespace
}  // namespace dugout

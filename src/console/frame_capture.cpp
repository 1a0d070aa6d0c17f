/*
 * Gathers what a refresh prints into a memory file and passes it on as one frame. Descriptor 1 is
 * switched to that file and back around the refresh, while a duplicate keeps the terminal
 * reachable.
 */
#include "console/frame_capture.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

#include "base/file_descriptor.h"

namespace dugout {

FrameCapture::FrameCapture() {
  terminal_ = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
  memory_ = ::memfd_create("dugout-frame", MFD_CLOEXEC);
  // A negative `memory_` alone tells send() not to capture; `terminal_` is kept if it was
  // obtained.
  if (terminal_ < 0 || memory_ < 0) {
    if (memory_ >= 0) ::close(memory_);
    memory_ = -1;
  }
}

FrameCapture::~FrameCapture() {
  if (memory_ >= 0) ::close(memory_);
  if (terminal_ >= 0) ::close(terminal_);
}

int FrameCapture::terminal() const { return terminal_ >= 0 ? terminal_ : STDOUT_FILENO; }

void FrameCapture::send(const std::function<void()>& refresh) {
  // Output buffered earlier must leave first, or it would land in the frame.
  std::fflush(stdout);
  if (memory_ < 0 || ::ftruncate(memory_, 0) != 0 || ::lseek(memory_, 0, SEEK_SET) != 0 ||
      ::dup2(memory_, STDOUT_FILENO) < 0) {
    refresh();
    return;
  }
  refresh();
  // Still aimed at the memory file, so the buffered tail joins its frame.
  std::fflush(stdout);
  ::dup2(terminal_, STDOUT_FILENO);
  // Both descriptors share one file offset, so it equals the bytes written.
  const off_t size = ::lseek(memory_, 0, SEEK_CUR);
  if (size <= 0) return;
  frame_.resize(static_cast<std::size_t>(size));
  // A terminal that is gone takes nothing, as it would have taken nothing
  // from ncurses itself.
  if (read_all_at(memory_, frame_.data(), frame_.size(), 0)) (void)write_all(STDOUT_FILENO, frame_.data(), frame_.size());
}

}  // namespace dugout

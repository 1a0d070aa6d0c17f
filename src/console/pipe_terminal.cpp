#include "console/pipe_terminal.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "console/input_wait.h"
#include "console/key_decoder.h"
#include "console/signals.h"

namespace dugout {

namespace {

// Reads what standard input has (waiting for it) and appends its keys;
// false at its end, on an error, or when an ending signal came.
bool read_pipe_keys(std::deque<int>& keys) {
  for (;;) {
    if (pending_end_signal() != 0) return false;
    if (wait_for_input(STDIN_FILENO, -1) == InputWait::kWoken) continue;
    std::uint8_t bytes[256];
    ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
    if (n > 0) {
      for (ssize_t i = 0; i < n; ++i) keys.push_back(byte_key(bytes[i]));
      return true;
    }
    if (n == 0) return false;
    // Only an interrupted or not-yet-ready read is worth another try; any
    // other error would fail the same way forever.
    if (errno != EINTR && errno != EAGAIN) return false;
  }
}

}  // namespace

int PipeTerminal::read_key() {
  if (pending_end_signal() != 0) return kKeyEnd;
  if (keys_.empty() && !read_pipe_keys(keys_)) return kKeyEnd;
  int key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace dugout

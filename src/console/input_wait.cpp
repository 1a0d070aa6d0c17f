#include "console/input_wait.h"

#include <poll.h>

#include "console/signals.h"

namespace dugout {

InputWait wait_for_input(int fd, int timeout_ms) {
  pollfd fds[2] = {{fd, POLLIN, 0}, {signal_wakeup_fd(), POLLIN, 0}};
  nfds_t count = fds[1].fd >= 0 ? 2 : 1;
  int ready = ::poll(fds, count, timeout_ms);
  if (ready < 0) return InputWait::kWoken;  // EINTR: a handler ran
  if (ready == 0) return InputWait::kTimedOut;
  if (count == 2 && (fds[1].revents & POLLIN)) {
    drain_signal_wakeups();
    return InputWait::kWoken;
  }
  // POLLHUP and POLLERR count as ready: the read then reports the end.
  return InputWait::kReady;
}

}  // namespace dugout

/*
 * Counts inotify events in one folder through a non-blocking descriptor, so that a caller can act
 * at a chosen number of changes.
 */
#include "support/folder_changes.h"

#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace dugout {

int watch_folder_changes(const char* folder) {
  const int inotify = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
  if (inotify >= 0) ::inotify_add_watch(inotify, folder, IN_CREATE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_TO);
  return inotify;
}

int wait_for_folder_changes(int inotify, int exit_fd, int wanted) {
  char events[4096];
  int seen = 0;
  while (seen < wanted) {
    pollfd ready[2] = {{inotify, POLLIN, 0}, {exit_fd, POLLIN, 0}};
    if (::poll(ready, 2, 10000) <= 0 || (ready[1].revents & POLLIN)) break;
    const ssize_t got = ::read(inotify, events, sizeof events);
    // One read can return several records, each followed by a name of event->len bytes, so the
    // count may pass `wanted`.
    for (ssize_t at = 0; at < got;) {
      const auto* event = reinterpret_cast<const inotify_event*>(events + at);
      ++seen;
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return seen;
}

}  // namespace dugout

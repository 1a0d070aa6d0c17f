#include "store/league_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "base/fatal.h"

namespace dugout {

// Two copies working on one folder would each rebuild a team file from its
// own working copy and lose the other's games, so the second one stops at
// once. The lock is an flock on the folder itself: it needs no lock file
// that a crash could leave behind, and the kernel drops it when the process
// ends however it ends. The descriptor stays open for the whole run on
// purpose, and is not passed on to programs this one might start.
namespace {
int held_folder = -1;
}

void lock_league() {
  // A second call (tests run the program more than once in one process)
  // moves the lock to the current folder.
  if (held_folder >= 0) {
    ::close(held_folder);
    held_folder = -1;
  }
  const int folder = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (folder < 0) fail("Can't open league folder.\n");
  while (::flock(folder, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EINTR) continue;
    ::close(folder);
    if (error == EWOULDBLOCK)
      fail("The league in this folder is in use by another copy of Dugout.\n");
    fail("Can't lock league folder.\n");
  }
  held_folder = folder;
}

}  // namespace dugout

#include "store/league_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <utility>

#include "base/fatal.h"
#include "base/file_descriptor.h"

namespace dugout {

// Two copies working on one folder would each rebuild a team file from its
// own working copy and lose the other's games, so the second one stops at
// once. The lock is an flock on the folder itself: it needs no lock file
// that a crash could leave behind, and the kernel drops it when the process
// ends however it ends. The descriptor stays open for the whole run on
// purpose, and is not passed on to programs this one might start.
//
// An import also holds a shared record lock on the folder's first byte,
// which no other program takes: a copy refused the folder can ask for it
// and so tell an import from the interactive program.
namespace {

FileDescriptor held_folder;

struct flock import_mark(short type) {
  struct flock mark{};
  mark.l_type = type;
  mark.l_whence = SEEK_SET;
  mark.l_start = 0;
  mark.l_len = 1;
  return mark;
}

bool held_by_an_import(int folder) {
  struct flock mark = import_mark(F_WRLCK);
  return ::fcntl(folder, F_OFD_GETLK, &mark) == 0 && mark.l_type != F_UNLCK;
}

}  // namespace

void lock_league(LockHolder holder) {
  // A second call (tests run the program more than once in one process)
  // moves the lock to the current folder.
  held_folder = FileDescriptor();
  FileDescriptor folder = open_folder(".");
  if (!folder.is_open()) fail_on_errno("Can't open league folder.\n", "open", "the league folder");
  // Without waiting, no signal can cut the call short.
  if (::flock(folder.get(), LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    if (error == EWOULDBLOCK)
      fail_on("The league in this folder is in use by another copy of Dugout.\n",
              held_by_an_import(folder.get())
                  ? "the league in this folder is in use by another dugout-import; try again once it has ended"
                  : "the league in this folder is in use by Dugout (or by another of its programs); try again once "
                    "it has ended");
    fail_on_errno("Can't lock league folder.\n", "lock", "the league folder");
  }
  if (holder == LockHolder::kImport) {
    struct flock mark = import_mark(F_RDLCK);
    // Only the message of a refused copy depends on it.
    (void)::fcntl(folder.get(), F_OFD_SETLK, &mark);
  }
  held_folder = std::move(folder);
}

}  // namespace dugout

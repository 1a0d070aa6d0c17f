// Kills timed by the file system's own events: a program working in a
// folder is stopped at the n-th change inotify reports there (a file
// created, written, closed or renamed), so that kill points fall inside
// its saves rather than where a timer happens to put them.
#pragma once

namespace dugout {

// An inotify descriptor watching `folder` for those changes (-1 on failure).
int watch_folder_changes(const char* folder);

// Reads changes from `inotify` until `wanted` were met or `exit_fd` (a
// pidfd) says the program has ended, or nothing happens for 10 s. Returns
// the changes met.
int wait_for_folder_changes(int inotify, int exit_fd, int wanted);

}  // namespace dugout

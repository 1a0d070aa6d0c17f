// The signals the console answers. The handlers only record what came (and
// wake the key wait through a pipe); everything else happens at the next key
// wait, so a save in progress always finishes.
//
// SIGINT, SIGTERM, SIGHUP: the key wait gives kKeyEnd and the program ends
// with the terminal restored. SIGWINCH: the back end redraws. Crash signals
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, and SIGQUIT, SIGSYS): the handler writes the
// terminal's restore sequence, puts back the saved terminal modes and raises
// the signal again to end the process as it would have.
#pragma once

#include <termios.h>

#include <string_view>

namespace dugout {

// Installs the handlers (once; later calls do nothing).
void install_signal_handlers();

// The read end of the pipe the handlers write a byte to, so that a wait in
// poll() wakes at once. Read it empty with drain_signal_wakeups().
int signal_wakeup_fd();
void drain_signal_wakeups();

// The first ending signal that came (SIGINT, SIGTERM, SIGHUP), or 0.
int pending_end_signal();
// A read of the terminal found it closed: that is a hang-up whether or not
// the kernel's SIGHUP has been delivered yet, so the end is always SIGHUP's.
void note_hang_up();

// Takes (and clears) the record of a window size change.
bool take_resize();

// What a crash handler must do to put the terminal back: write `restore`
// (at most 255 bytes) to `fd` and set the modes `saved` on `tty_fd` (when
// `tty_fd` >= 0). Cleared by disarm_crash_restore once the terminal is back.
void arm_crash_restore(int fd, std::string_view restore, int tty_fd, const termios& saved);
void disarm_crash_restore();

}  // namespace dugout

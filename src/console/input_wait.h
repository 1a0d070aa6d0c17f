// Waiting for the keyboard without missing a signal: the wait watches the
// input and the signal handlers' wake-up pipe together, so a signal that
// comes just before the wait still ends it.
#pragma once

namespace dugout {

enum class InputWait {
  kReady,     // the input can be read (bytes, or its end)
  kTimedOut,  // nothing came within the time given
  kWoken,     // a signal came; look at what it recorded
};

// Waits until `fd` is readable, `timeout_ms` passed (-1: no limit) or a
// signal came. Drains the wake-up pipe before it returns kWoken.
InputWait wait_for_input(int fd, int timeout_ms);

}  // namespace dugout

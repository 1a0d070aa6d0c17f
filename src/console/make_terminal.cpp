#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <string>

#include "base/fatal.h"
#include "console/ncurses_terminal.h"
#include "console/pipe_terminal.h"
#include "console/signals.h"
#include "console/terminal.h"

namespace dugout {

std::unique_ptr<Terminal> make_terminal() {
  // Only the character set is taken from the environment: numbers keep the
  // C locale's decimal point whatever the user's language.
  std::setlocale(LC_CTYPE, "");
  install_signal_handlers();
  bool tty_in = ::isatty(STDIN_FILENO) != 0;
  bool tty_out = ::isatty(STDOUT_FILENO) != 0;
  if (tty_out) {
    if (auto terminal = NcursesTerminal::open(tty_in)) return terminal;
    // Working blind on a terminal that shows nothing would let a key
    // delete a team unseen: say why and stop instead.
    const char* term = std::getenv("TERM");
    fail(std::string("Can't draw on this terminal (TERM=") + (term ? term : "") +
         "): it needs a terminal type that can place the cursor, such as xterm.\n");
  }
  return std::make_unique<PipeTerminal>();
}

}  // namespace dugout

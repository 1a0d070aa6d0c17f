// The back end for a standard input that is not a terminal (a pipe, a
// file): keys are its bytes, one key each, and the screen is drawn nowhere.
#pragma once

#include <deque>

#include "console/terminal.h"

namespace dugout {

class PipeTerminal : public Terminal {
 public:
  void show(const Screen&, int, int) override {}
  // The next byte's key (byte_key); kKeyEnd at the end of the input, on a
  // read error, or once SIGINT, SIGTERM or SIGHUP came.
  int read_key() override;

 private:
  std::deque<int> keys_;
};

}  // namespace dugout

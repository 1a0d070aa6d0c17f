#include <unistd.h>

#include "console/terminal.h"

namespace {
// Keys are the bytes of standard input; nothing is drawn.
class PipeTerminal : public Terminal {
 public:
  void show(const Screen&, int, int) override {}
  int read_key() override {
    unsigned char byte;
    for (;;) {
      ssize_t n = ::read(STDIN_FILENO, &byte, 1);
      if (n == 1) break;
      if (n == 0) return kKeyEnd;
    }
    if (byte == '\n' || byte == '\r') return kKeyEnter;
    if (byte == '\b' || byte == 0x7F) return kKeyBackspace;
    return byte;
  }
};
}  // namespace

std::unique_ptr<Terminal> make_terminal() { return std::make_unique<PipeTerminal>(); }

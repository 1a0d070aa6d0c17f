/*
 * Replays a string as keys, one byte each.
 */
#include "console/terminal.h"

namespace dugout {

int ScriptedTerminal::read_key() {
  // next_ stays put here, so keys fed later are still delivered.
  if (next_ >= keys_.size()) return kKeyEnd;
  auto byte = static_cast<unsigned char>(keys_[next_++]);
  if (byte == '\n' || byte == '\r') return kKeyEnter;
  if (byte == '\b' || byte == 0x7F) return kKeyBackspace;
  return byte;
}

}  // namespace dugout

/*
 * Holds the shared state and resets it by assigning value-initialised structs.
 */
#include "model/globals.h"

namespace dugout {

TeamPage current_page;
Context context;
ContextFlags flags;

void reset_globals() {
  current_page = TeamPage{};
  context = Context{};
  flags = ContextFlags{};
}

}  // namespace dugout

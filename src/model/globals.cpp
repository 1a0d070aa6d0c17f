#include "model/globals.h"

#include <cstring>

namespace dugout {

float data[kStats][kRows];
char name[kRows][kNameSize];
char position[kRows][kNameSize];
char lteam[kRows][kNameSize];
Context context;
ContextFlags flags;

void reset_globals() {
  std::memset(data, 0, sizeof data);
  std::memset(name, 0, sizeof name);
  std::memset(position, 0, sizeof position);
  std::memset(lteam, 0, sizeof lteam);
  context = Context{};
  flags = ContextFlags{};
}

}  // namespace dugout

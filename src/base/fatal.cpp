#include "base/fatal.h"

namespace dugout {

void fail(const std::string& message) { throw FatalError(message); }

}  // namespace dugout

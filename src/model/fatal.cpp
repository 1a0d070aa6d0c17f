/*
 * Throws FatalError with the given message, so it never returns.
 */
#include "model/fatal.h"

void fail(const std::string& message) { throw FatalError(message); }

// Assertions over a pseudo-terminal session: each waits for the screen to
// show what it wants and, when it never does, prints the screen.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/pty_session.h"

namespace dugout {

::testing::AssertionResult cursor_at(PtySession& session, std::pair<int, int> cell);
::testing::AssertionResult shows(PtySession& session, const std::string& text);

}  // namespace dugout

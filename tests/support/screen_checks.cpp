/*
 * Turns the session's waits into GoogleTest results, using their default limit of 5000 ms. The
 * session is not const because waiting feeds its emulator.
 */
#include "support/screen_checks.h"

namespace dugout {

::testing::AssertionResult cursor_at(PtySession& session, std::pair<int, int> cell) {
  if (session.wait_for([&] { return session.cursor() == cell; })) return ::testing::AssertionSuccess();
  // The cursor is read afresh after the wait, so the message matches the screen printed below it.
  return ::testing::AssertionFailure() << "cursor at " << session.cursor().first << "," << session.cursor().second
                                       << " instead of " << cell.first << "," << cell.second << " on\n"
                                       << session.screen_text();
}

::testing::AssertionResult shows(PtySession& session, const std::string& text) {
  if (session.wait_for_text(text)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no \"" << text << "\" on\n" << session.screen_text();
}

}  // namespace dugout

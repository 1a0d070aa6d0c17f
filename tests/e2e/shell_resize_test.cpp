// The real program in a terminal of the wrong size: a message until the
// terminal is large enough, then the screen as it was.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/pty_session.h"
#include "support/scratch_dir.h"

namespace dugout {

namespace {

bool main_menu_shown(const PtySession& s) {
  return s.text_at(33, 8, 9) == "Main Menu" && s.text_at(33, 16, 7) == "Enter #" && s.cursor() == std::pair{41, 16};
}

TEST(ShellResize, SmallTerminalGetsAMessageUntilItGrows) {
  ScratchDir dir;
  PtyOptions options;
  options.cwd = dir.path();
  options.cols = 60;
  options.rows = 20;
  PtySession s(options);
  ASSERT_TRUE(s.wait_for_text("at least 80 x 25")) << s.screen_text();
  EXPECT_TRUE(s.wait_for_text("(this one is 60 x 20)")) << s.screen_text();
  s.resize(80, 25);
  // The title comes back; its key leads to the menu as usual.
  ASSERT_TRUE(s.wait_for([&] { return s.screen_text().find("at least 80 x 25") == std::string::npos; }))
      << s.screen_text();
  s.send(" ");
  EXPECT_TRUE(s.wait_for([&] { return main_menu_shown(s); })) << s.screen_text();
}

TEST(ShellResize, ShrinkingAndGrowingAgainRedrawsTheMenu) {
  ScratchDir dir;
  PtySession s = start_dugout(dir.path());
  s.resize(70, 25);
  ASSERT_TRUE(s.wait_for_text("(this one is 70 x 25)")) << s.screen_text();
  s.resize(80, 25);
  ASSERT_TRUE(s.wait_for([&] { return main_menu_shown(s); })) << s.screen_text();
  EXPECT_EQ(s.row_text(1), std::string(80, '-'));
  EXPECT_EQ(s.attr_at(24, 8), 0x1F);
  // Input goes on where it was.
  s.send("4\r");
  EXPECT_TRUE(s.wait_for_text("Delete Menu")) << s.screen_text();
}

TEST(ShellResize, LargerTerminalShowsTheScreenAtItsTopLeft) {
  ScratchDir dir;
  PtyOptions options;
  options.cwd = dir.path();
  options.cols = 100;
  options.rows = 30;
  PtySession s(options);
  ASSERT_TRUE(s.wait_for([&] { return s.bytes_received() > 0; }));
  s.send(" ");
  ASSERT_TRUE(s.wait_for([&] { return main_menu_shown(s); })) << s.screen_text();
  EXPECT_EQ(s.text_at(1, 1, 80), std::string(80, '-'));
  EXPECT_EQ(s.attr_at(80, 24), 0x71);
}

}  // namespace

}  // namespace dugout

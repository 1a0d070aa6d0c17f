// Start-up of the real program in a terminal: title, frame, Main Menu.
#include <gtest/gtest.h>

#include "support/pty_session.h"
#include "support/scratch_dir.h"

namespace {

TEST(ShellStart, TitleKeyBringsTheFramedScreenAndTheMainMenu) {
  ScratchDir dir;
  PtySession session = start_dugout(dir.path());
  EXPECT_EQ(session.row_text(1), std::string(80, '-'));
  EXPECT_EQ(session.attr_at(1, 1), 0x71);
  EXPECT_EQ(session.attr_at(24, 8), 0x1F);
  EXPECT_EQ(session.attr_at(54, 16), 0x1F);
}

}  // namespace

// Quit in the real program: the question over the Main Menu, declined back
// to the menu, confirmed to the farewell on the user's own screen.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "support/pty_session.h"
#include "support/scratch_dir.h"

namespace dugout {

namespace {

const std::string kQuestion = " Are You Sure Y/N ? ";
const std::string kQuitRow = "| 5) Quit." + std::string(20, ' ') + "|";  // box row 7 of the Main Menu

bool question_shown(const PtySession& s) {
  return s.text_at(29, 14, 20) == kQuestion && s.cursor() == std::pair{48, 14};
}

bool main_menu_shown(const PtySession& s) {
  return s.text_at(24, 14, 31) == kQuitRow && s.text_at(33, 8, 9) == "Main Menu" &&
         s.cursor() == std::pair{41, 16};
}

PtySession ask_quit(const std::string& dir) {
  PtySession s = start_dugout(dir);
  s.send("5\r");
  if (!s.wait_for([&] { return question_shown(s); }))
    throw std::runtime_error("no quit question; the screen:\n" + s.screen_text());
  return s;
}

TEST(ShellQuit, QuestionInWhiteOnRedOverTheMainMenu) {
  ScratchDir dir;
  PtySession s = ask_quit(dir.path());
  for (int col = 29; col <= 48; ++col) EXPECT_EQ(s.attr_at(col, 14), 0x4F) << "column " << col;
  // The Main Menu stays around it: the box row left and right of the
  // question and the row under it are the menu's.
  EXPECT_EQ(s.text_at(24, 14, 5), "| 5) ");
  EXPECT_EQ(s.attr_at(28, 14), 0x1F);
  EXPECT_EQ(s.text_at(24, 15, 31), "|                             |");
  EXPECT_EQ(s.attr_at(29, 15), 0x1F);
  EXPECT_EQ(s.text_at(33, 8, 9), "Main Menu");
  EXPECT_EQ(s.text_at(26, 10, 17), "1) Update Player.");
}

class ShellQuitDeclined : public ::testing::TestWithParam<std::string> {};

TEST_P(ShellQuitDeclined, AnyAnswerButYReturnsToTheMainMenu) {
  ScratchDir dir;
  PtySession s = ask_quit(dir.path());
  s.send(GetParam());
  ASSERT_TRUE(s.wait_for([&] { return s.text_at(48, 14, 1) == GetParam(); })) << s.screen_text();
  s.send("\r");
  ASSERT_TRUE(s.wait_for([&] { return main_menu_shown(s); })) << s.screen_text();
  EXPECT_EQ(s.attr_at(29, 14), 0x1F);
  EXPECT_EQ(s.attr_at(48, 14), 0x1F);
  // The program goes on as before.
  s.send("2\r");
  EXPECT_TRUE(s.wait_for_text("Roster Menu")) << s.screen_text();
  EXPECT_EQ(s.wait_exit(0), -1);
}

INSTANTIATE_TEST_SUITE_P(Answers, ShellQuitDeclined, ::testing::Values("N", "n", " ", "x"),
                         [](const auto& param_info) {
                           const std::string& answer = param_info.param;
                           return answer == " " ? std::string("Blank") : answer + "_" + std::to_string(param_info.index);
                         });

TEST(ShellQuit, OnlyOneCharacterIsTakenAsTheAnswer) {
  ScratchDir dir;
  PtySession s = ask_quit(dir.path());
  // The second character is refused: the field holds one.
  s.send("nn");
  ASSERT_TRUE(s.wait_for([&] { return s.text_at(48, 14, 1) == "n"; })) << s.screen_text();
  EXPECT_EQ(s.text_at(49, 14, 1), " ");
  s.send("\r");
  EXPECT_TRUE(s.wait_for([&] { return main_menu_shown(s); })) << s.screen_text();
}

class ShellQuitConfirmed : public ::testing::TestWithParam<std::string> {};

TEST_P(ShellQuitConfirmed, FarewellOnThePrimaryScreenAndStatusZero) {
  ScratchDir dir;
  PtySession s = ask_quit(dir.path());
  // Enter alone is no answer: the question is read again.
  s.send("\r");
  s.send(GetParam() + "\r");
  ASSERT_EQ(s.wait_exit(), 0) << s.screen_text();
  EXPECT_FALSE(s.alternate_screen());
  EXPECT_TRUE(s.cursor_visible());
  const std::string blank(80, ' ');
  for (int row = 1; row <= 25; ++row) {
    if (row == 12) continue;
    EXPECT_EQ(s.row_text(row), blank) << "row " << row;
  }
  EXPECT_EQ(s.row_text(12), std::string(30, ' ') + "Exiting Program !" + std::string(33, ' '));
  EXPECT_EQ(s.attr_at(31, 12), 0x07) << "the farewell is plain text, not drawn by the console";
}

INSTANTIATE_TEST_SUITE_P(Answers, ShellQuitConfirmed, ::testing::Values("y", "Y"),
                         [](const auto& param_info) { return param_info.param == "y" ? "Lower" : "Upper"; });

}  // namespace

}  // namespace dugout

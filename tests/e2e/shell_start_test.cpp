// Start-up of the real program: the title until a key, then the framed
// screen with the Main Menu; the two files it makes sure of.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <utility>

#include "support/child_process.h"
#include "support/pty_session.h"
#include "support/scratch_dir.h"

namespace dugout {

namespace {

bool main_menu_shown(const PtySession& s) {
  return s.text_at(33, 8, 9) == "Main Menu" && s.text_at(33, 16, 7) == "Enter #" && s.cursor() == std::pair{41, 16};
}

bool screen_has_something(const PtySession& s) {
  for (int row = 1; row <= 25; ++row) {
    if (s.row_text(row) != std::string(80, ' ')) return true;
  }
  return false;
}

TEST(ShellStart, TitleUntilAKeyThenTheFrameAndTheMainMenu) {
  ScratchDir dir;
  PtyOptions options;
  options.cwd = dir.path();
  PtySession s(options);
  ASSERT_TRUE(s.wait_for([&] { return s.alternate_screen() && screen_has_something(s); })) << s.screen_text();
  // The title is a picture on light grey, not the frame and not a menu.
  EXPECT_NE(s.row_text(1), std::string(80, '-'));
  EXPECT_EQ(s.screen_text().find("Main Menu"), std::string::npos);
  EXPECT_EQ(s.attr_at(1, 1) >> 4, 7);
  EXPECT_EQ(s.wait_exit(0), -1) << "the title waits for its key";

  s.send("k");
  ASSERT_TRUE(s.wait_for([&] { return main_menu_shown(s); })) << s.screen_text();
  EXPECT_EQ(s.row_text(1), std::string(80, '-'));
  EXPECT_EQ(s.row_text(24), std::string(80, '-'));
  EXPECT_EQ(s.text_at(1, 2, 2), "| ");
  EXPECT_EQ(s.text_at(79, 23, 2), " |");
  EXPECT_EQ(s.attr_at(1, 1), 0x71);
  EXPECT_EQ(s.attr_at(80, 24), 0x71);
  EXPECT_EQ(s.attr_at(23, 8), 0x71);
  EXPECT_EQ(s.attr_at(24, 8), 0x1F);
  EXPECT_EQ(s.attr_at(54, 16), 0x1F);
  EXPECT_EQ(s.attr_at(55, 16), 0x71);
  EXPECT_EQ(s.attr_at(24, 17), 0x71);
  EXPECT_TRUE(s.cursor_visible()) << "the cursor shows where the choice is typed";
}

TEST(ShellStart, TheTitleKeyIsNotTakenAsAMenuChoice) {
  ScratchDir dir;
  PtyOptions options;
  options.cwd = dir.path();
  PtySession s(options);
  ASSERT_TRUE(s.wait_for([&] { return screen_has_something(s); })) << s.screen_text();
  s.send("1");
  ASSERT_TRUE(s.wait_for([&] { return main_menu_shown(s); })) << s.screen_text();
  // Had the "1" stayed in the input, this line would read "12".
  s.send("2\r");
  EXPECT_TRUE(s.wait_for([&] { return s.text_at(34, 8, 11) == "Roster Menu"; })) << s.screen_text();
}

TEST(ShellStart, EmptyFolderGetsAnEmptyIndexAndWorkingCopy) {
  ScratchDir dir;
  PtySession s = start_dugout(dir.path());
  for (const char* name : {"index.sta", "tempd.sta"}) {
    ASSERT_TRUE(file_exists(dir.file(name))) << name;
    EXPECT_EQ(read_file(dir.file(name)), "") << name;
  }
}

TEST(ShellStart, ExistingIndexAndWorkingCopyAreLeftByteForByte) {
  ScratchDir dir;
  std::string index(20 * 15, '\0');
  index.replace(0, 5, "HAWKS");
  index.replace(15, 4, "CUBS");
  std::string working;
  for (int i = 0; i < 4715; ++i) working += static_cast<char>(i * 7 % 251);
  write_file(dir.file("index.sta"), index);
  write_file(dir.file("tempd.sta"), working);

  PtySession s = start_dugout(dir.path());
  EXPECT_EQ(read_file(dir.file("index.sta")), index);
  EXPECT_EQ(read_file(dir.file("tempd.sta")), working);
  s.send("5\r");
  ASSERT_TRUE(s.wait_for_text("Are You Sure Y/N ?")) << s.screen_text();
  s.send("y\r");
  ASSERT_EQ(s.wait_exit(), 0);
  EXPECT_EQ(read_file(dir.file("index.sta")), index);
  EXPECT_EQ(read_file(dir.file("tempd.sta")), working);
}

TEST(ShellStart, IndexThatCannotBeOpenedIsAFailureOnStandardError) {
  ScratchDir dir;
  // Tests may run as root, for whom every file is writable; a folder in the
  // index's place cannot be opened for appending by anybody.
  ASSERT_EQ(::mkdir(dir.file("index.sta").c_str(), 0755), 0);
  ChildResult r = run_piped(dir.path(), {}, " 5\ny\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Can't open index file.\n");
  EXPECT_EQ(r.out, "");
}

}  // namespace

}  // namespace dugout

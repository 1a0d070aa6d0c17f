// How fast the real program comes up and how little it sends: the time to
// the first frame with the title key typed at once, and the bytes of the
// first framed screen against those of one menu change. Prints the figures;
// the bounds are loose enough for a loaded machine or a sanitizer build.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "support/pty_session.h"
#include "support/scratch_dir.h"

namespace dugout {

namespace {

using Clock = std::chrono::steady_clock;

std::string box_line(const std::string& text, int column) {
  std::string line = "|" + std::string(29, ' ') + "|";
  line.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  return line;
}

// A menu is complete once its title, its choice row and the cursor at the
// choice column are all on screen: the cursor is placed last.
bool menu_complete(const PtySession& s, const std::string& title, int title_column, int enter_column) {
  return s.text_at(24, 8, 31) == box_line(title, title_column) &&
         s.text_at(24, 16, 31) == box_line("Enter #", enter_column) && s.cursor() == std::pair{41, 16};
}

bool main_menu(const PtySession& s) { return menu_complete(s, "Main Menu", 10, 10); }
bool update_menu(const PtySession& s) { return menu_complete(s, "Update Menu", 10, 11); }

// Milliseconds from the start of the program to the Main Menu on screen,
// with the key for the title typed before the program has drawn anything.
double time_to_first_frame(const std::string& dir) {
  PtyOptions options;
  options.cwd = dir;
  auto start = Clock::now();
  PtySession s(options);
  s.send(" ");
  if (!s.wait_for([&] { return main_menu(s); }, 10000)) return -1;
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

TEST(ShellFigures, FirstFrameIsQuickAndAMenuChangeSendsOnlyWhatChanged) {
  ScratchDir dir;
  double first_frame_ms = time_to_first_frame(dir.path());
  ASSERT_GE(first_frame_ms, 0) << "no Main Menu within 10 s";
  std::vector<double> more;
  for (int run = 0; run < 9; ++run) more.push_back(time_to_first_frame(dir.path()));
  more.push_back(first_frame_ms);
  std::sort(more.begin(), more.end());

  PtyOptions options;
  options.cwd = dir.path();
  PtySession s(options);
  // The title's last cell is drawn last.
  ASSERT_TRUE(s.wait_for([&] { return s.text_at(79, 25, 1) != " "; })) << s.screen_text();
  std::size_t title_bytes = s.bytes_received();
  s.send(" ");
  ASSERT_TRUE(s.wait_for([&] { return main_menu(s); })) << s.screen_text();
  std::size_t frame_bytes = s.bytes_received() - title_bytes;
  s.send("1\r");
  ASSERT_TRUE(s.wait_for([&] { return update_menu(s); })) << s.screen_text();
  std::size_t change_bytes = s.bytes_received() - title_bytes - frame_bytes;

  std::cout << "first frame: " << first_frame_ms << " ms (title key sent at once; of 10 runs min " << more.front()
            << " ms, median " << more[more.size() / 2] << " ms, max " << more.back() << " ms)\n"
            << "title page: " << title_bytes << " bytes\n"
            << "first framed screen with the Main Menu: " << frame_bytes << " bytes\n"
            << "Main Menu -> Update Menu: " << change_bytes << " bytes\n";
  RecordProperty("first_frame_ms", std::to_string(first_frame_ms));
  RecordProperty("first_frame_median_ms", std::to_string(more[more.size() / 2]));
  RecordProperty("frame_bytes", std::to_string(frame_bytes));
  RecordProperty("menu_change_bytes", std::to_string(change_bytes));

  EXPECT_LT(more[more.size() / 2], 500.0) << "aim: under 20 ms";
  EXPECT_GT(frame_bytes, 0u);
  EXPECT_LT(change_bytes, frame_bytes / 2);
}

}  // namespace

}  // namespace dugout

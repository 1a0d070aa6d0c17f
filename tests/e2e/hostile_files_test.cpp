// League files the program did not write itself, shown in a real terminal:
// names holding control bytes and escape sequences, bytes 128-255, fields
// without their NUL, values that are not finite, an index with gaps or the
// same team twice. Whatever the files hold, the program must not crash or
// hang, every byte of a name must reach the screen as its code page 437
// glyph and never as a control to the terminal, and every row still shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "support/league_files.h"
#include "support/pty_session.h"
#include "support/scratch_dir.h"

namespace dugout {

namespace {

using league_files::make_record;
using league_files::player;

constexpr char kBell = '\a';
constexpr char kEscape = '\x1b';
const std::string kRule(80, '-');
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();

class HostileFiles : public ::testing::Test {
 protected:
  void start() { session_ = std::make_unique<PtySession>(start_dugout(dir_.path())); }
  PtySession& s() { return *session_; }
  void type(const std::string& line) { s().send(line + "\r"); }

  bool shows(int col, int row, const std::string& text) {
    return s().wait_for([&] { return s().text_at(col, row, display_width(text)) == text; });
  }
  void expect_shows(int col, int row, const std::string& text) {
    EXPECT_TRUE(shows(col, row, text)) << "wanted at (" << col << ", " << row << "): " << text << "\n"
                                       << s().screen_text();
  }
  // A page is whole once the cursor stands after its key prompt: the
  // terminal gets the cursor's place after every cell of the page.
  void expect_page_done() {
    EXPECT_TRUE(s().wait_for([&] {
      return s().text_at(37, 23, 11) == "Hit Any Key" && s().cursor() == std::pair{48, 23};
    })) << s().screen_text();
  }

  // Cells a UTF-8 text covers: one per character.
  static int display_width(const std::string& text) {
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
  }

  // The screen around a report is the program's own: frame rules, the
  // report colours, nothing rung, nothing of a name run as a control.
  void expect_screen_intact(const std::string& title) {
    EXPECT_EQ(s().row_text(1), kRule);
    EXPECT_EQ(s().row_text(24), kRule);
    for (int row = 2; row <= 23; ++row) {
      EXPECT_EQ(s().text_at(1, row, 1), "|") << "row " << row << "\n" << s().screen_text();
      EXPECT_EQ(s().text_at(80, row, 1), "|") << "row " << row << "\n" << s().screen_text();
      EXPECT_EQ(s().attr_at(80, row), 0x71) << "row " << row;
    }
    EXPECT_EQ(s().attr_at(2, 5), 0x70) << s().screen_text();
    expect_shows(2, 2, title);
    EXPECT_TRUE(s().alternate_screen());
    EXPECT_EQ(std::count(s().output().begin(), s().output().end(), kBell), 0) << "a bell reached the terminal";
  }

  void write_team(int slot, const std::string& bytes) {
    write_file(dir_.file(league_files::team_file_name(slot)), bytes);
  }

  ScratchDir dir_;
  std::unique_ptr<PtySession> session_;
};

// The bytes of a name field written as given, all 15 of them: no NUL needed.
void put_field(std::string& record, int row, int field, const std::string& bytes) {
  const std::size_t at = league_files::kFieldSize + league_files::kRowSize * static_cast<std::size_t>(row) +
                         league_files::kFieldSize * static_cast<std::size_t>(field);
  record.replace(at, bytes.size(), bytes);
}

TEST_F(HostileFiles, ControlBytesAndHighBytesInNamesShowAsTheirGlyphs) {
  league_files::write_index(dir_.file("index.sta"), {"CUBS"});
  std::string record = league_files::encode_record(make_record(
      "5/1/93", {player(std::string(1, kEscape) + "[2JESC", "SS", {1, 2}),
                 player(std::string(1, kBell) + "BELL", "C", {1, 2}),
                 player("X\b\b\bY", "1B", {1, 2}),
                 player("CAF\x82", "2B", {1, 2}),  // e-acute, typed on a machine of code page 437
                 player(std::string(1, kEscape) + "]0;HI" + std::string(1, kBell), "3B", {1, 2}),
                 player("\xb0\xdb\xff\x7f", "LF", {1, 2}),
                 player("NONUL", "CF", {1, 2}),
                 player("GRACE", std::string(1, kEscape) + "[", {1, 2}),
                 player("CR\r\nLF", "DH", {1, 2}),
                 player("LAST", "RF", {3, 4})}));
  put_field(record, 6, 0, "NONULNONULNONUL");  // all 15 bytes, no NUL
  write_team(0, record);

  start();
  type("2");
  EXPECT_TRUE(s().wait_for_text("Roster Menu")) << s().screen_text();
  type("3");  // List Hitters: asks for the team, no date
  expect_shows(21, 10, "Enter Team Name");
  type("CUBS");
  expect_page_done();

  expect_screen_intact(" Team Roster Hitting    for CUBS");
  expect_shows(2, 5, " \u2190[2JESC   |SS|   1|   2|");
  expect_shows(2, 6, " \u2022BELL     | C|   1|   2|");
  expect_shows(2, 7, " X\u25d8\u25d8\u25d8Y     |1B|   1|   2|");
  expect_shows(2, 8, " CAF\u00e9      |2B|   1|   2|");
  expect_shows(2, 9, " \u2190]0;HI\u2022   |3B|   1|   2|");
  expect_shows(2, 10, " \u2591\u2588\u00a0\u2302      |LF|   1|   2|");
  expect_shows(2, 11, " NONULNONULNONU|CF|   1|   2|");
  expect_shows(2, 12, " GRACE     |\u2190[|   1|   2|");
  expect_shows(2, 13, " CR\u266a\u25d9LF    |DH|   1|   2|");
  expect_shows(2, 14, " LAST      |RF|   3|   4|");
  expect_shows(2, 21, " Totals       |  12|  22|");
}

TEST_F(HostileFiles, TeamNamesWithControlBytesInTheLeagueLeaders) {
  const std::string clearing = std::string(1, kEscape) + "[2J";
  std::string index = league_files::index_bytes({clearing + "X", "CUBS"});
  index.replace(15, 15, "CUBSCUBSCUBSCUB");  // slot 1 without its NUL
  write_file(dir_.file("index.sta"), index);
  league_files::write_team_file(dir_.file("team00.sta"), {make_record("5/1/93", {player("ONE", "SS", {4, 5})})});
  league_files::write_team_file(dir_.file("team01.sta"), {make_record("5/1/93", {player("TWO", "C", {3, 5})})});

  start();
  type("3");
  EXPECT_TRUE(s().wait_for_text("Leader Menu")) << s().screen_text();
  type("3");
  EXPECT_TRUE(shows(24, 9, "| 1) Sort By Hitting.")) << s().screen_text();
  type("1");
  type("1");  // by hits
  expect_page_done();
  expect_screen_intact(" League Leaders Hitting");
  expect_shows(2, 5, " ONE        \u2190[2JX     |SS|  4|  5|");
  expect_shows(2, 6, " TWO        CUBSCUBSCUBSCU| C|  3|  5|");
}

TEST_F(HostileFiles, ValuesThatAreNotFiniteKeepEveryRowInItsPlace) {
  league_files::write_index(dir_.file("index.sta"), {"CUBS", "REDS"});
  const float huge = std::numeric_limits<float>::max();
  league_files::write_team_file(
      dir_.file("team00.sta"),
      {make_record("5/1/93", {player("NAN", "SS", {kNaN, 4, 0, 0, 0, 0, 0, 0, 0, 0, kNaN}),
                              player("INF", "C", {kInfinity, -kInfinity, 0, 0, 0, 0, 0, 0, 0, 0, kInfinity}),
                              player("HUGE", "1B", {huge, huge, huge}),
                              player("ACE", "P", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, kNaN, kInfinity, 1, 1, kNaN}),
                              player("PLAIN", "CF", {1, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0.25f})})});
  league_files::write_team_file(dir_.file("team01.sta"),
                                {make_record("5/1/93", {player("OTHER", "SS", {2, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f})})});

  start();
  type("2");
  EXPECT_TRUE(s().wait_for_text("Roster Menu")) << s().screen_text();
  type("3");
  expect_shows(21, 10, "Enter Team Name");
  type("CUBS");
  expect_page_done();
  expect_screen_intact(" Team Roster Hitting    for CUBS");
  const std::vector<std::string> names = {" NAN       |SS|", " INF       | C|", " HUGE      |1B|", " ACE       | P|",
                                          " PLAIN     |CF|   1|   4|"};
  for (std::size_t i = 0; i < names.size(); ++i) expect_shows(2, 5 + static_cast<int>(i), names[i]);
  expect_shows(2, 10, std::string(78, ' '));
  expect_shows(2, 21, " Totals       |");
  s().send("x");
  EXPECT_TRUE(s().wait_for_text("Roster Menu")) << s().screen_text();

  type("5");  // List Pitchers
  expect_page_done();
  expect_screen_intact(" Team Roster Pitching   for CUBS");
  expect_shows(2, 5, " ACE       | P|");
  s().send("x");
  EXPECT_TRUE(s().wait_for_text("Roster Menu")) << s().screen_text();

  type("6");
  type("3");
  EXPECT_TRUE(s().wait_for_text("Leader Menu")) << s().screen_text();
  type("3");  // League leaders by AVE: the sort meets NaN and both infinities
  EXPECT_TRUE(shows(24, 9, "| 1) Sort By Hitting.")) << s().screen_text();
  type("1");
  type("b");
  expect_page_done();
  expect_screen_intact(" League Leaders Hitting");
  // Every player once, in whatever order the comparisons with NaN leave them.
  std::vector<std::string> shown;
  for (int row = 5; row <= 10; ++row) shown.push_back(s().text_at(3, row, 10));
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"ACE       ", "HUGE      ", "INF       ", "NAN       ", "OTHER     ",
                                            "PLAIN     "}))
      << s().screen_text();
  expect_shows(2, 11, std::string(78, ' '));
}

TEST_F(HostileFiles, IndexWithAGapAndATwinIsReadAndLeftAsItWas) {
  // CUBS twice, a free slot, then a team the dialogs can no longer reach.
  write_file(dir_.file("index.sta"), league_files::index_bytes({"CUBS", "REDS", "CUBS", "", "METS"}));
  const std::vector<std::pair<int, std::string>> files = {{0, "CUBONE"}, {1, "REDONE"}, {2, "CUBTWO"}, {4, "METONE"}};
  for (const auto& [slot, who] : files)
    league_files::write_team_file(dir_.file(league_files::team_file_name(slot)),
                                  {make_record("5/1/93", {player(who, "SS", {static_cast<float>(slot + 1), 5})})});
  const std::string index_before = read_file(dir_.file("index.sta"));

  start();
  type("3");
  EXPECT_TRUE(s().wait_for_text("Leader Menu")) << s().screen_text();
  type("3");
  EXPECT_TRUE(shows(24, 9, "| 1) Sort By Hitting.")) << s().screen_text();
  type("1");
  type("1");
  expect_page_done();
  expect_screen_intact(" League Leaders Hitting");
  // The league is the slots before the first free one.
  EXPECT_TRUE(s().wait_for_text(" CUBONE     CUBS      |SS|", 0)) << s().screen_text();
  EXPECT_TRUE(s().wait_for_text(" REDONE     REDS      |SS|", 0)) << s().screen_text();
  EXPECT_FALSE(s().wait_for_text("METONE", 0)) << s().screen_text();
  s().send("x");
  EXPECT_TRUE(s().wait_for_text("Leader Menu")) << s().screen_text();

  // A team past the gap is new to the dialogs: it would take the free slot.
  type("1");
  expect_shows(21, 10, "Enter Date");
  type("5");
  type("1");
  type("93");
  expect_shows(21, 10, "Enter Team Name");
  type("mets");
  expect_shows(21, 10, "Save New Team METS Y/N ?");
  type("n");
  EXPECT_TRUE(s().wait_for_text("Leader Menu")) << s().screen_text();
  type("4");
  type("5");
  EXPECT_TRUE(s().wait_for_text("Are You Sure")) << s().screen_text();
  type("y");
  EXPECT_EQ(s().wait_exit(), 0);

  EXPECT_EQ(read_file(dir_.file("index.sta")), index_before);
  EXPECT_FALSE(file_exists(dir_.file("team03.sta")));
  for (const auto& [slot, who] : files) {
    const auto records = league_files::read_team_file(dir_.file(league_files::team_file_name(slot)));
    ASSERT_EQ(records.size(), 1u) << who;
    EXPECT_EQ(records[0].rows[0].name, who);
  }
}

}  // namespace

}  // namespace dugout

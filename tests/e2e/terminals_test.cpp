// The real program on the terminals people have: 8 and 256 colours, a
// locale that is not UTF-8, a window resized in the middle of a dialog, and
// ended by a signal or a hang-up in the middle of one. Whatever happens the
// terminal is given back and no game already saved is lost.
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/league_files.h"
#include "support/pty_session.h"
#include "support/screen_checks.h"
#include "support/scratch_dir.h"
#include "terminal_restored.h"

namespace dugout {

namespace e2e {
namespace {

namespace lf = league_files;

class Terminals : public ::testing::Test {
 protected:
  void SetUp() override {
    lf::write_index(dir_.file("index.sta"), {"SOX", "CUBS"});
    // JOS\x82 is JOSE with e-acute as an old machine typed it (code page 437).
    lf::write_team_file(dir_.file("team00.sta"),
                        {lf::make_record("4/1/93", {lf::player("JOS\x82", "C", {1, 3}), lf::player("ROY", "P")})});
    lf::write_team_file(dir_.file("team01.sta"),
                        {lf::make_record("4/1/93", {lf::player("CUB", "SS")}), lf::make_record("4/2/93")});
  }

  PtySession start(const std::string& term, const std::string& lang = "C.UTF-8", int cols = 80, int rows = 25) {
    PtyOptions options;
    options.cwd = dir_.path();
    options.term = term;
    options.lang = lang;
    options.cols = cols;
    options.rows = rows;
    return PtySession(std::move(options));
  }
  static void past_title(PtySession& session) {
    ASSERT_TRUE(session.wait_for([&] { return session.bytes_received() > 0; }));
    session.send(" ");
    ASSERT_TRUE(shows(session, "Main Menu"));
    ASSERT_TRUE(cursor_at(session, {41, 16}));
  }
  // Main Menu -> Update Menu -> Update Hitter up to the date prompt.
  static void to_date_prompt(PtySession& session) {
    session.send("1\r");
    ASSERT_TRUE(shows(session, "Update Menu"));
    session.send("2\r");
    ASSERT_TRUE(shows(session, " Enter Date"));
    ASSERT_TRUE(cursor_at(session, {35, 10}));
  }
  // From the date prompt, a new hitter BOB on 5/7/93 for SOX, saved.
  static void enter_game(PtySession& session) {
    session.send("5\r7\r93\r");
    ASSERT_TRUE(shows(session, " Enter Team Name"));
    session.send("sox\r");
    ASSERT_TRUE(shows(session, " Enter Player Name"));
    session.send("bob\r");
    ASSERT_TRUE(cursor_at(session, {32, 8}));
    session.send("SS\r");
    for (int row = 9; row <= 18; ++row) {
      ASSERT_TRUE(cursor_at(session, {32, row}));
      session.send(row == 10 ? "4\r" : "1\r");
    }
    ASSERT_TRUE(cursor_at(session, {42, 19}));
    session.send("y\r");
    ASSERT_TRUE(shows(session, "Update Menu"));
  }

  // Sends the keys and `signal` (0: hangs the terminal up) the moment the
  // program makes the file `made` in the league folder; false when it
  // never does.
  bool signal_when_made(PtySession& session, const std::string& keys, const std::string& made, int signal) {
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (watch < 0) return false;
    ::inotify_add_watch(watch, dir_.path().c_str(), IN_CREATE);
    session.send(keys);
    bool begun = false;
    alignas(inotify_event) char events[4096];
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!begun && std::chrono::steady_clock::now() < deadline) {
      pollfd ready{watch, POLLIN, 0};
      if (::poll(&ready, 1, 100) <= 0) continue;
      const ssize_t got = ::read(watch, events, sizeof events);
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(events + at);
        begun = begun || (event->len > 0 && std::string(event->name) == made);
        at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
      }
    }
    if (begun && signal != 0) session.kill(signal);
    if (begun && signal == 0) session.hang_up();
    ::close(watch);
    return begun;
  }

  ScratchDir dir_;
};

// The four dialog colours and the end by Quit on each kind of terminal. On
// 8 colours a bright foreground is sent as its dark colour made bold, which
// the terminal shows in the bright colour: every cell reads the same.
TEST_F(Terminals, ColoursAndTheEndOnEachTerminalType) {
  struct Case {
    const char* term;
    int colours;
  };
  const Case cases[] = {
      {"xterm-256color", 256},
      {"xterm", 8},
      {"linux", 8},  // a text console: no alternate screen at all
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.term);
    ASSERT_EQ(terminfo_string(c.term, "colors"), std::to_string(c.colours) + "\n") << "the terminfo entry has changed";
    SetUp();
    PtySession session = start(c.term);
    past_title(session);
    EXPECT_EQ(session.row_text(1), std::string(80, '-'));
    EXPECT_EQ(session.text_at(33, 8, 9), "Main Menu");
    EXPECT_EQ(session.attr_at(1, 1), 0x71);
    EXPECT_EQ(session.attr_at(24, 8), 0x1F);
    to_date_prompt(session);
    EXPECT_EQ(session.text_at(20, 10, 12), " Enter Date ");
    EXPECT_EQ(session.attr_at(20, 10), 0x2F);
    session.send("13\r1\r93\r");
    ASSERT_TRUE(shows(session, " Invalid Date (Hit Any Key) "));
    EXPECT_EQ(session.attr_at(20, 10), 0x4F);
    session.send("x");
    ASSERT_TRUE(cursor_at(session, {35, 10}));
    enter_game(session);
    session.send("5\r");
    ASSERT_TRUE(session.wait_for_text("Main Menu"));
    session.send("5\r");
    ASSERT_TRUE(shows(session, " Are You Sure Y/N ? "));
    session.send("y\r");
    EXPECT_EQ(session.wait_exit(), 0);
    EXPECT_TRUE(terminal_restored(session, c.term));
    EXPECT_NE(session.screen_text().find("Exiting Program !"), std::string::npos) << session.screen_text();
    EXPECT_EQ(lf::read_team_file(dir_.file("team00.sta")).size(), 2u);
  }
}

// Outside UTF-8 the title is drawn in plain text and every glyph above
// ASCII is shown as its ASCII look-alike; in UTF-8 the same name shows its
// real glyph.
TEST_F(Terminals, LocaleDecidesBetweenGlyphsAndAsciiLookAlikes) {
  struct Case {
    const char* lang;
    bool plain_title;
    const char* name;  // as the season list shows JOS\x82
  };
  const Case cases[] = {
      {"C", true, "JOSe"},
      {"POSIX", true, "JOSe"},
      {"C.UTF-8", false, "JOS\u00e9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    PtySession session = start("xterm-256color", c.lang);
    ASSERT_TRUE(session.wait_for([&] { return session.bytes_received() > 0; }));
    if (c.plain_title) {
      ASSERT_TRUE(shows(session, "HIT ANY KEY"));
      EXPECT_NE(session.screen_text().find("DUGOUT I"), std::string::npos);
      EXPECT_NE(session.screen_text().find("BASEBALL"), std::string::npos);
    }
    session.send(" ");
    ASSERT_TRUE(shows(session, "Main Menu"));
    session.send("2\r");
    ASSERT_TRUE(shows(session, "Roster Menu"));
    session.send("3\r");
    ASSERT_TRUE(shows(session, " Enter Team Name"));
    session.send("sox\r");
    ASSERT_TRUE(shows(session, "ROY"));
    EXPECT_NE(session.screen_text().find(c.name), std::string::npos) << session.screen_text();
    if (c.plain_title) {
      for (unsigned char byte : session.screen_text()) ASSERT_LT(byte, 0x80) << session.screen_text();
    }
  }
}

// Shrunk in the middle of the date prompt: the size message, keys refused
// while the dialog cannot be seen, and once grown the prompt back as it was,
// waiting for the part it was waiting for.
TEST_F(Terminals, ResizedInTheMiddleOfADialogGoesOnWhereItWas) {
  PtySession session = start("xterm-256color");
  past_title(session);
  to_date_prompt(session);
  session.send("5\r");
  ASSERT_TRUE(cursor_at(session, {38, 10}));
  session.resize(60, 20);
  ASSERT_TRUE(shows(session, "(this one is 60 x 20)"));
  // Refused with a bell, typed at a screen the user cannot see; the bell
  // tells that they were read before the terminal grows again.
  const auto bells = [&] { return std::count(session.output().begin(), session.output().end(), '\a'); };
  const auto bells_before = bells();
  session.send("7\r");
  ASSERT_TRUE(session.wait_for([&] { return bells() > bells_before; })) << "no bell for the keys refused";
  session.resize(80, 25);
  ASSERT_TRUE(session.wait_for([&] { return session.text_at(20, 10, 12) == " Enter Date " && session.cursor() == std::pair{38, 10}; }))
      << session.screen_text();
  EXPECT_EQ(session.text_at(35, 10, 5), "5 /  ");
  EXPECT_EQ(session.attr_at(20, 10), 0x2F);
  EXPECT_EQ(session.row_text(1), std::string(80, '-'));
  session.send("7\r93\r");
  ASSERT_TRUE(shows(session, " Enter Team Name"));
  session.send("sox\r");
  ASSERT_TRUE(shows(session, " Enter Player Name"));
}

// A signal or a hang-up while a dialog waits for its answer, after a game
// was saved: the program ends with 128 + the signal, the terminal is given
// back, the saved game is in the team file and no file is half-written.
TEST_F(Terminals, SignalInTheMiddleOfADialogKeepsWhatWasSaved) {
  struct Case {
    const char* what;
    int signal;  // 0: the terminal hangs up
  };
  const Case cases[] = {{"SIGINT", SIGINT}, {"SIGTERM", SIGTERM}, {"SIGHUP", SIGHUP}, {"hang-up", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    PtySession session = start("xterm-256color");
    past_title(session);
    to_date_prompt(session);
    enter_game(session);
    const std::string saved = read_file(dir_.file("team00.sta"));
    // The next entry is loaded (the working copy written again) and waits
    // in the form for its counts.
    session.send("2\r");
    ASSERT_TRUE(shows(session, " Enter Player Name"));
    session.send("bob\r");
    ASSERT_TRUE(shows(session, " Already Exists."));
    session.send("y\r");
    ASSERT_TRUE(cursor_at(session, {32, 9}));
    session.send("3\r");
    ASSERT_TRUE(cursor_at(session, {32, 10}));
    if (c.signal != 0) {
      session.kill(c.signal);
      EXPECT_EQ(session.wait_exit(), 128 + c.signal);
      EXPECT_TRUE(terminal_restored(session, "xterm-256color"));
    } else {
      // The kernel sends SIGHUP before any read of the closed terminal fails.
      session.hang_up();
      EXPECT_EQ(session.wait_exit(), 128 + SIGHUP);
    }
    EXPECT_EQ(read_file(dir_.file("team00.sta")), saved);
    const auto records = lf::read_team_file(dir_.file("team00.sta"));
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[1].rows[0].name, "BOB");
    EXPECT_EQ(read_file(dir_.file("tempd.sta")), saved);
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
      EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  }
}

// A signal or a hang-up that comes while a game is being saved (the moment
// the new team file is begun): the save is never cut short, the program
// ends by the signal once it is done, and the file holds the game.
TEST_F(Terminals, SignalDuringTheSaveLetsTheSaveFinish) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP, 0}) {
    SCOPED_TRACE(signal != 0 ? sigabbrev_np(signal) : "hang-up");
    SetUp();
    const std::string before = read_file(dir_.file("team00.sta"));
    PtySession session = start("xterm-256color");
    past_title(session);
    to_date_prompt(session);
    session.send("5\r7\r93\r");
    ASSERT_TRUE(shows(session, " Enter Team Name"));
    session.send("sox\r");
    ASSERT_TRUE(shows(session, " Enter Player Name"));
    session.send("bob\r");
    ASSERT_TRUE(cursor_at(session, {32, 8}));
    session.send("SS\r");
    for (int row = 9; row <= 18; ++row) {
      ASSERT_TRUE(cursor_at(session, {32, row}));
      session.send("1\r");
    }
    ASSERT_TRUE(cursor_at(session, {42, 19}));

    ASSERT_TRUE(signal_when_made(session, "y\r", "team00.sta.tmp", signal)) << "the save never began";
    EXPECT_EQ(session.wait_exit(), 128 + (signal != 0 ? signal : SIGHUP));
    if (signal != 0) {
      EXPECT_TRUE(terminal_restored(session, "xterm-256color"));
    }
    const std::string after = read_file(dir_.file("team00.sta"));
    ASSERT_EQ(after.size(), before.size() + lf::kRecordSize);
    EXPECT_EQ(after.substr(0, before.size()), before);
    EXPECT_EQ(lf::read_team_file(dir_.file("team00.sta")).back().rows[0].name, "BOB");
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
      EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
  }
}

// The same while a team is being deleted (sent when the deletion's journal
// is begun): the whole deletion is done first, so CUBS, the team after
// SOX, ends in slot 0 with all its games and nothing is left half-moved.
TEST_F(Terminals, SignalDuringATeamDeletionLetsItFinish) {
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(sigabbrev_np(signal));
    SetUp();
    const std::string cubs = read_file(dir_.file("team01.sta"));
    PtySession session = start("xterm-256color");
    past_title(session);
    session.send("4\r");
    ASSERT_TRUE(shows(session, "Delete Menu"));
    session.send("1\r");
    ASSERT_TRUE(shows(session, " Enter Team Name"));
    session.send("sox\r");
    ASSERT_TRUE(shows(session, " Delete Team SOX"));
    session.send("y\r");
    ASSERT_TRUE(shows(session, " Ane You Sure Y/N ?"));
    ASSERT_TRUE(signal_when_made(session, "y\r", "deleting.sta.tmp", signal)) << "the deletion never began";
    EXPECT_EQ(session.wait_exit(), 128 + signal);
    EXPECT_TRUE(terminal_restored(session, "xterm-256color"));
    EXPECT_EQ(lf::parse_index(read_file(dir_.file("index.sta")))[0], "CUBS");
    EXPECT_EQ(lf::parse_index(read_file(dir_.file("index.sta")))[1], "");
    EXPECT_EQ(read_file(dir_.file("team00.sta")), cubs);
    EXPECT_FALSE(file_exists(dir_.file("team01.sta")));
    EXPECT_FALSE(file_exists(dir_.file("deleting.sta")));
  }
}

// A terminal type that cannot place the cursor, or one terminfo does not
// know, would show nothing while keys still change the league: the program
// says so and stops before it touches a file.
TEST_F(Terminals, ATerminalThatCannotShowTheScreenIsRefused) {
  for (const char* term : {"dumb", "no-such-terminal-type"}) {
    SCOPED_TRACE(term);
    SetUp();
    const bool had_index = file_exists(dir_.file("index.sta"));
    const std::string index = had_index ? read_file(dir_.file("index.sta")) : "";
    PtySession session = start(term);
    EXPECT_EQ(session.wait_exit(), 1);
    EXPECT_NE(session.screen_text().find("Can't draw on this terminal (TERM=" + std::string(term) + ")"),
              std::string::npos)
        << session.screen_text();
    EXPECT_EQ(file_exists(dir_.file("index.sta")), had_index);
    if (had_index) {
      EXPECT_EQ(read_file(dir_.file("index.sta")), index);
    }
    EXPECT_FALSE(file_exists(dir_.file("tempd.sta")));
  }
}

}  // namespace
}  // namespace e2e

}  // namespace dugout

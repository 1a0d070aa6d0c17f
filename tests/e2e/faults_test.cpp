// File-system faults met by the real program in a terminal: a full disk, a
// read-only folder, a team file removed or made unreadable while it runs,
// the working copy or a team file replaced by a folder. Every one ends the
// program with status 1 and its line, the terminal given back first, and
// leaves no file of the league worse than it was.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fault_folder.h"
#include "support/league_files.h"
#include "support/child_process.h"
#include "support/pty_session.h"
#include "support/scratch_dir.h"
#include "support/screen_checks.h"
#include "terminal_restored.h"

namespace dugout {

namespace e2e {
namespace {

namespace fs = std::filesystem;
using league_files::make_record;
using league_files::player;

constexpr const char* kTerm = "xterm-256color";
constexpr int kSoxGames = 10;

class Faults : public ::testing::Test {
 protected:
  // SOX in slot 0 with ten games, CUBS in slot 1 with three; an empty
  // working copy, as a start leaves it.
  void make_league() {
    std::vector<league_files::Record> sox, cubs;
    for (int d = 1; d <= kSoxGames; ++d)
      sox.push_back(make_record("4/" + std::to_string(d) + "/93", {player("OLD", "C", {1, 3}), player("ROY", "P")}));
    for (int d = 1; d <= 3; ++d) cubs.push_back(make_record("4/" + std::to_string(d) + "/93", {player("CUB", "SS")}));
    league_files::write_index(file("index.sta"), {"SOX", "CUBS"});
    league_files::write_team_file(file("team00.sta"), sox);
    league_files::write_team_file(file("team01.sta"), cubs);
    write_file(file("tempd.sta"), "");
    FolderUser::own(dir_.path());
  }

  std::string file(const std::string& name) const { return dir_.file(name); }
  static int failed_parts() {
    return ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
  }

  PtySession start() {
    const std::string program = FolderUser::program();  // copied while still the test's own user
    return FolderUser::as_folder_user([&] {
      PtyOptions options;
      options.program = program;
      options.cwd = dir_.path();
      options.term = kTerm;
      return PtySession(std::move(options));
    });
  }

  // Past the title to the Main Menu.
  static void to_main_menu(PtySession& session) {
    ASSERT_TRUE(session.wait_for([&] { return session.bytes_received() > 0; }));
    session.send(" ");
    ASSERT_TRUE(shows(session, "Main Menu"));
  }
  // Main Menu -> Update Menu -> `choice`, the date 6/1/93 (no game of SOX
  // yet), up to the team prompt.
  static void to_team_prompt(PtySession& session, const std::string& choice) {
    session.send("1\r");
    ASSERT_TRUE(shows(session, "Update Menu"));
    session.send(choice + "\r");
    ASSERT_TRUE(shows(session, " Enter Date"));
    session.send("6\r1\r93\r");
    ASSERT_TRUE(shows(session, " Enter Team Name"));
  }
  // Main Menu -> Roster Menu -> List Hitters for SOX: its file is read.
  static void ask_season_of_sox(PtySession& session) {
    session.send("2\r");
    ASSERT_TRUE(shows(session, "Roster Menu"));
    session.send("3\r");
    ASSERT_TRUE(shows(session, " Enter Team Name"));
    session.send("sox\r");
  }
  // Update Hitter for SOX up to the player prompt: the team file is copied.
  static void to_player_prompt(PtySession& session) {
    to_team_prompt(session, "2");
    session.send("sox\r");
    ASSERT_TRUE(shows(session, " Enter Player Name"));
  }
  // A new hitter's line typed up to the save question.
  static void to_save_question(PtySession& session) {
    to_player_prompt(session);
    session.send("bob\r");
    ASSERT_TRUE(session.wait_for([&] { return session.cursor() == std::pair{32, 8}; })) << session.screen_text();
    session.send("SS\r");
    for (int row = 9; row <= 18; ++row) {
      ASSERT_TRUE(session.wait_for([&] { return session.cursor() == std::pair{32, row}; })) << session.screen_text();
      session.send(row == 10 ? "4\r" : "1\r");
    }
    ASSERT_TRUE(session.wait_for([&] { return session.cursor() == std::pair{42, 19}; })) << session.screen_text();
  }
  // Enter Team with a team not in the index, up to the new-team question.
  static void to_new_team_question(PtySession& session) {
    to_team_prompt(session, "1");
    session.send("bears\r");
    ASSERT_TRUE(shows(session, " Save New Team BEARS"));
  }

  // Ends the run and checks what every fault must give: status 1, the
  // terminal back, and the line on the main screen once it is back.
  static void expect_fatal_end(PtySession& session, const std::string& message) {
    ASSERT_EQ(session.wait_exit(10000), 1) << session.screen_text();
    EXPECT_TRUE(terminal_restored(session, kTerm));
    const std::string line = message.substr(0, message.size() - 1);
    EXPECT_NE(session.screen_text().find(line), std::string::npos) << "no \"" << line << "\" on\n"
                                                                   << session.screen_text();
  }

  // No file worse than before: every file as it was, except `changed` (the
  // fault itself) and the working copy, which may have become the copy of
  // SOX's file that a load makes; no file left over from a save.
  void expect_no_file_worse(const std::map<std::string, std::string>& before,
                            const std::vector<std::string>& changed) const {
    const auto after = folder_entries(dir_.path());
    for (const auto& [name, bytes] : before) {
      if (std::find(changed.begin(), changed.end(), name) != changed.end()) continue;
      ASSERT_TRUE(after.count(name)) << name << " is gone";
      if (name == "tempd.sta" && after.at(name) == before.at("team00.sta")) continue;
      EXPECT_TRUE(after.at(name) == bytes) << name << " changed";
    }
    for (const auto& [name, bytes] : after) {
      EXPECT_TRUE(before.count(name) || std::find(changed.begin(), changed.end(), name) != changed.end())
          << name << " is new";
      // A new team's data file, made before the index could name the team,
      // stays behind empty: the next team of that slot takes it over as is.
      if (!before.count(name) && name.rfind("team", 0) == 0) {
        EXPECT_EQ(bytes, "") << name;
      }
    }
  }

  ScratchDir dir_;
};

// One fault: how the folder is made to fail, how far the program is taken
// first (the fault may come in the middle of that), the keys that then
// make it meet the fault, and the line it must end with.
struct Fault {
  const char* what;
  std::function<void(PtySession&)> drive;
  const char* message;
  std::vector<std::string> changed;
};

TEST_F(Faults, FileFaultsUnderTheRunningProgram) {
  const auto remove = [](const std::string& path) { fs::remove_all(path); };
  const Fault faults[] = {
      {"team file removed, then its season asked for",
       [&](PtySession& s) {
         to_main_menu(s);
         remove(file("team00.sta"));
         ask_season_of_sox(s);
       },
       "Can't open data file for read.\n",
       {"team00.sta"}},
      {"team file made unreadable, then a game begun",
       [&](PtySession& s) {
         to_main_menu(s);
         ASSERT_EQ(::chmod(file("team00.sta").c_str(), 0), 0);
         to_team_prompt(s, "2");
         s.send("sox\r");
       },
       "Can't open data file for read.\n",
       {}},
      {"team file made unreadable before the save answer",
       [&](PtySession& s) {
         to_main_menu(s);
         to_save_question(s);
         ASSERT_EQ(::chmod(file("team00.sta").c_str(), 0), 0);
         s.send("y\r");
       },
       "Can't open data file for write.\n",
       {}},
      {"index made read-only, then a team created",
       [&](PtySession& s) {
         to_main_menu(s);
         ASSERT_EQ(::chmod(file("index.sta").c_str(), 0444), 0);
         to_new_team_question(s);
         s.send("y\r");
       },
       "Can't open index file for write.\n",
       {"team02.sta"}},
      {"team file replaced by a folder, then its season asked for",
       [&](PtySession& s) {
         to_main_menu(s);
         remove(file("team00.sta"));
         fs::create_directory(file("team00.sta"));
         FolderUser::own(dir_.path());  // replaced by the user who runs the program
         ask_season_of_sox(s);
       },
       "Can't open data file for read.\n",
       {"team00.sta"}},
      {"working copy replaced by a folder before a game is begun",
       [&](PtySession& s) {
         to_main_menu(s);
         remove(file("tempd.sta"));
         fs::create_directory(file("tempd.sta"));
         FolderUser::own(dir_.path());  // replaced by the user who runs the program
         to_team_prompt(s, "2");
         s.send("sox\r");
       },
       "Can't write tempd file.\n",
       {"tempd.sta"}},
      {"working copy replaced by a folder before the save answer",
       [&](PtySession& s) {
         to_main_menu(s);
         to_save_question(s);
         remove(file("tempd.sta"));
         fs::create_directory(file("tempd.sta"));
         FolderUser::own(dir_.path());  // replaced by the user who runs the program
         s.send("y\r");
       },
       "Can't open tempd file for read.\n",
       {"tempd.sta"}},
  };
  for (const Fault& fault : faults) {
    SCOPED_TRACE(fault.what);
    make_league();
    const auto before = folder_entries(dir_.path());
    {
      PtySession session = start();
      const int failures = failed_parts();
      fault.drive(session);
      // A case that could not be driven up to its fault fails alone.
      if (failed_parts() == failures) expect_fatal_end(session, fault.message);
    }
    // A mode taken away was the fault itself; given back, the bytes can be
    // compared also by a test user whom permissions stop.
    for (const auto& entry : fs::directory_iterator(dir_.path()))
      if (entry.is_regular_file()) fs::permissions(entry.path(), fs::perms::owner_read, fs::perm_options::add);
    expect_no_file_worse(before, fault.changed);
    for (const auto& entry : fs::directory_iterator(dir_.path())) fs::remove_all(entry.path());
  }
}

// A team file taken away between the load and the save of a game: the save
// builds it again from the working copy, so no game is lost.
TEST_F(Faults, TeamFileRemovedDuringAnEntryIsBuiltAgainWhole) {
  make_league();
  const std::string before = read_file(file("team00.sta"));
  PtySession session = start();
  to_main_menu(session);
  to_save_question(session);
  fs::remove(file("team00.sta"));
  session.send("y\r");
  ASSERT_TRUE(shows(session, "Update Menu"));
  const std::string after = read_file(file("team00.sta"));
  ASSERT_EQ(after.size(), before.size() + league_files::kRecordSize);
  EXPECT_EQ(after.substr(0, before.size()), before);
  const auto records = league_files::decode_records(after);
  EXPECT_EQ(records.back().date, "6/1/93");
  EXPECT_EQ(records.back().rows[0].name, "BOB");
}

TEST_F(Faults, ReadOnlyFolder) {
  struct Case {
    const char* what;
    std::function<void(PtySession&)> drive;
    const char* message;
  };
  const Case cases[] = {
      // The new team's data file is made before the index names the team.
      {"a new team",
       [](PtySession& s) {
         to_main_menu(s);
         to_new_team_question(s);
         s.send("y\r");
       },
       "Can't open data file.\n"},
      {"a game",
       [](PtySession& s) {
         to_main_menu(s);
         to_team_prompt(s, "2");
         s.send("sox\r");
       },
       "Can't open tempd file for write.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    make_league();
    ASSERT_EQ(::chmod(dir_.path().c_str(), 0555), 0);
    const auto before = folder_entries(dir_.path());
    {
      PtySession session = start();
      const int failures = failed_parts();
      c.drive(session);
      if (failed_parts() == failures) expect_fatal_end(session, c.message);
    }
    ASSERT_EQ(::chmod(dir_.path().c_str(), 0755), 0);
    expect_no_file_worse(before, {});
    for (const auto& entry : fs::directory_iterator(dir_.path())) fs::remove_all(entry.path());
  }
}

// The same faults met with pipes instead of a terminal, where standard
// error can be told from standard output: the line is all of standard
// error, and nothing goes to standard output.
TEST_F(Faults, TheLineIsAllOfStandardError) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    const char* keys;
    const char* message;
  };
  const Case cases[] = {
      {"index a folder", [&] { fs::remove(file("index.sta")), fs::create_directory(file("index.sta")); }, "x",
       "Can't open index file.\n"},
      {"working copy a folder", [&] { fs::remove(file("tempd.sta")), fs::create_directory(file("tempd.sta")); }, "x",
       "Can't open tempd file.\n"},
      {"team file missing", [&] { fs::remove(file("team00.sta")); }, "x2\n3\nsox\n", "Can't open data file for read.\n"},
      {"team file a folder", [&] { fs::remove(file("team00.sta")), fs::create_directory(file("team00.sta")); },
       "x2\n3\nsox\n", "Can't open data file for read.\n"},
      {"read-only folder", [&] { ::chmod(dir_.path().c_str(), 0555); }, "x1\n2\n6\n1\n93\nsox\n",
       "Can't open tempd file for write.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    make_league();
    c.prepare();
    FolderUser::own(dir_.path());
    const std::string program = FolderUser::program();
    const ChildResult result = FolderUser::as_folder_user([&] { return run_piped(dir_.path(), {}, c.keys, 10000, program); });
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.message);
    EXPECT_EQ(result.out, "");
    ::chmod(dir_.path().c_str(), 0755);
    for (const auto& entry : fs::directory_iterator(dir_.path())) fs::remove_all(entry.path());
  }
}

// The league on a small file system of its own: filled up so that the
// working copy, the new team file of a save or the index no longer fits,
// or made read-only.
TEST_F(Faults, FullOrReadOnlyFileSystem) {
  if (!PrivateTmpfs::available()) GTEST_SKIP() << "no mount here; see the file-size limit runs of the store's crash test";
  const std::size_t sox_bytes = kSoxGames * league_files::kRecordSize;
  const auto pages = [](std::size_t bytes) { return (bytes + 4095) / 4096 * 4096; };
  struct Case {
    const char* what;
    // Bytes left free once the league is written; 0 for a read-only file system.
    std::size_t left;
    std::function<void(PtySession&)> drive;
    const char* message;
    // A file the run may leave, empty: the new team's data file, made
    // before the index names the team, is then a free slot's empty file.
    std::string left_empty = "";
  };
  const Case cases[] = {
      // Room for the working copy twice (the player prompt loads the team
      // again, and a new copy is whole before the old one goes), so not for
      // the working copy and SOX's file one game longer.
      {"full at the save", 2 * pages(sox_bytes),
       [](PtySession& s) {
         to_main_menu(s);
         to_save_question(s);
         s.send("y\r");
       },
       "Can't write data file.\n"},
      {"full at the working copy", 4096,
       [](PtySession& s) {
         to_main_menu(s);
         to_team_prompt(s, "2");
         s.send("sox\r");
       },
       "Can't write tempd file.\n"},
      {"full at the index", 0,
       [](PtySession& s) {
         to_main_menu(s);
         to_new_team_question(s);
         s.send("y\r");
       },
       "Can't write index file.\n", "team02.sta"},
      {"full at a team deletion", 0,
       [](PtySession& s) {
         to_main_menu(s);
         s.send("4\r");
         ASSERT_TRUE(shows(s, "Delete Menu"));
         s.send("1\r");
         ASSERT_TRUE(shows(s, " Enter Team Name"));
         s.send("sox\r");
         ASSERT_TRUE(shows(s, " Delete Team SOX"));
         s.send("y\r");
         ASSERT_TRUE(shows(s, " Ane You Sure Y/N ?"));
         s.send("y\r");
       },
       "Can't write deletion journal.\n"},
      {"read-only", 0, [](PtySession&) {}, "Can't open index file.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrivateTmpfs tmpfs(dir_.path(), 1024);
    make_league();
    if (std::string(c.what) == "read-only")
      tmpfs.make_read_only();
    else
      tmpfs.fill_leaving(c.left);
    const auto before = folder_entries(dir_.path());
    {
      PtySession session = start();
      const int failures = failed_parts();
      c.drive(session);
      if (failed_parts() == failures) expect_fatal_end(session, c.message);
    }
    expect_no_file_worse(before, {c.left_empty});
    if (!c.left_empty.empty() && file_exists(file(c.left_empty))) {
      EXPECT_EQ(read_file(file(c.left_empty)), "");
    }
  }
}

}  // namespace
}  // namespace e2e

}  // namespace dugout

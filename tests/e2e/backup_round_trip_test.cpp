// A backup of dugout-report restored by dugout-import --restore into an
// empty folder gives back the league: for leagues typed through the forms
// (dates the date dialog stores as typed, teams without games, more than
// 50 names, names with bytes from 128 to 255) and corrected with
// dugout-edit, the same in every byte a reader uses; for leagues the
// import wrote, the same bytes; for a damaged league, everything a reader
// uses but the bytes after the last whole game, which the backup names.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <random>

#include "e2e/edit_fixture.h"
#include "e2e/form_typing.h"
#include "e2e/import_fixture.h"
#include "support/child_process.h"
#include "support/test_seed.h"

namespace dugout {
namespace {

namespace lf = league_files;

// Every slot's index text, and the records of every data file there is.
::testing::AssertionResult same_for_readers(const std::string& a, const std::string& b) {
  if (lf::parse_index(read_file(a + "/index.sta")) != lf::parse_index(read_file(b + "/index.sta")))
    return ::testing::AssertionFailure() << "the indexes differ";
  for (int slot = 0; slot < lf::kTeamSlots; ++slot) {
    const std::string file = "/" + lf::team_file_name(slot);
    if (file_exists(a + file) != file_exists(b + file))
      return ::testing::AssertionFailure() << file << " is in one folder only";
    if (!file_exists(a + file)) continue;
    const auto records_a = lf::read_team_file(a + file);
    const auto records_b = lf::read_team_file(b + file);
    if (records_a.size() != records_b.size())
      return ::testing::AssertionFailure() << file << ": " << records_a.size() << " games against " << records_b.size();
    for (std::size_t r = 0; r < records_a.size(); ++r)
      if (!lf::same_record(records_a[r], records_b[r]))
        return ::testing::AssertionFailure() << file << ": game " << r << " (" << records_a[r].date << ") differs";
  }
  return ::testing::AssertionSuccess();
}

std::string backup_of(const std::string& folder) {
  const report_tool::Run run = report_tool::report({"-C", folder, "backup", "-"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  return run.out;
}

void restore(const std::string& backup, const std::string& into) {
  const import_test::Run run = import_test::import({"-C", into, "--restore", "-"}, backup);
  ASSERT_EQ(run.status, 0) << run.err;
}

// The keys of a random league typed through the forms: LIONS first, with a
// game of 5/7/93 that holds EDITME for the edits; then teams with names of
// code page 437 letters, some without a game, dates by the date dialog's
// rule as people mistype them, one team of more than 50 names.
std::string random_typing(std::mt19937& random) {
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const char* letters[] = {"A", "B", "K", "Z", "\xA5", "\x80", "\xFF", "\xE9", "\x9A", "Q"};
  auto name = [&](int most) {
    std::string text = letters[pick(10)];
    for (int i = pick(most); i > 0; --i) text += pick(6) == 0 ? " " : letters[pick(10)];
    return text + letters[pick(10)];
  };
  const char* months[] = {"5", "05", "5/", "1x", "+5", "12"};
  const char* days[] = {"7", "07", "31", "3x", "1/"};
  const char* years[] = {"93", "0", "00", "-1", "9x"};
  import_test::FormTyping forms;
  forms.team_and_date("LIONS", "5", "7", "93");
  forms.hitter("EDITME", "SS", {2, 4, 1});
  forms.hitter("OTHER", "C", {0, 3});
  const int teams = 1 + pick(5);
  std::set<std::string> names = {"LIONS"};
  for (int t = 0; t < teams; ++t) {
    std::string team = name(6);
    while (!names.insert(team).second) team = name(6);
    const bool crowded = t == 0;  // 3 games of 20 other names each
    const int games = crowded ? 3 : pick(3);
    if (games == 0) forms.team_and_date(team, "5", "7", "93");  // made, and never a line
    for (int g = 0; g < games; ++g) {
      forms.team_and_date(team, months[pick(6)], days[pick(5)], years[pick(5)]);
      const int players = crowded ? 20 : 1 + pick(12);
      for (int p = 0; p < players; ++p) {
        const std::string player = crowded ? "P" + std::to_string(g * 20 + p) : name(5);
        for (int lines = 1 + (pick(4) == 0); lines > 0; --lines) {
          if (pick(3) == 0) forms.pitcher(player, pick(5), pick(10), pick(9), pick(5));
          else forms.hitter(player, pick(2) ? "SS" : "\xA5" "x", {pick(5), pick(6), pick(3), pick(2), pick(3)});
        }
      }
    }
  }
  return forms.keys();
}

TEST(BackupRoundTrip, LeaguesTypedThroughTheFormsAndEditedComeBackForEveryReader) {
  std::mt19937 random(test_seed());
  for (int league = 0; league < 6; ++league) {
    SCOPED_TRACE("league " + std::to_string(league));
    ScratchDir typed;
    const ChildResult run = run_piped(typed.path(), {}, random_typing(random), 60000);
    ASSERT_EQ(run.status, 0) << run.err;
    for (const std::vector<std::string>& edit :
         {std::vector<std::string>{"rename-player", "lions", "editme", "edited"},
          {"set", "lions", "5/7/93", "edited", "H=3", "IP=2.1"},
          {"move-game", "lions", "5/7/93", "5//25/24"}}) {
      std::vector<std::string> args = {"-C", typed.path()};
      args.insert(args.end(), edit.begin(), edit.end());
      const edit_test::Run edited = edit_test::edit(args);
      ASSERT_EQ(edited.status, 0) << edited.err;
    }
    const std::string backup = backup_of(typed.path());
    ScratchDir back;
    restore(backup, back.path());
    EXPECT_TRUE(same_for_readers(typed.path(), back.path()));
    EXPECT_EQ(backup_of(back.path()), backup) << "a backup of the restored league is another text";
  }
}

TEST(BackupRoundTrip, LeaguesTheImportWroteComeBackByteForByte) {
  std::mt19937 random(test_seed());
  for (int league = 0; league < 8; ++league) {
    SCOPED_TRACE("league " + std::to_string(league));
    ScratchDir imported;
    const import_test::Run run = import_test::import({"-"}, import_test::random_league(random));
    ASSERT_EQ(run.status, 0) << run.err;
    // A team without games, and a team's file in a free slot, come back too.
    ASSERT_EQ(edit_test::edit({"-C", imported.path(), "delete-game", "X", "1/1/1"}).status, 1);
    ScratchDir back;
    restore(backup_of(imported.path()), back.path());
    EXPECT_EQ(edit_test::folder_difference(import_test::league_bytes(back.path()),
                                           import_test::league_bytes(imported.path())),
              "");
  }
}

// Values and texts no form stores, in every place a reader looks.
lf::Record hostile_game() {
  float nan_payload;
  const std::uint32_t bits = 0x7FC01234u;
  std::memcpy(&nan_payload, &bits, sizeof nan_payload);
  lf::Record game = lf::make_record("5//25/24", {lf::player("A,\"B\"", " P", {nan_payload, -0.0f, -3, 0.5f, 1e30f}),
                                                 lf::player("%1\x01\x1B[", "\x7F", {1.0f / 3, -1e-40f})});
  game.rows[1].name_junk = "junk";
  game.rows[3] = lf::player("AFTER", "P", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 7.1f, 2});  // after an empty row
  game.rows[4] = lf::player("*", "*", {1});  // an empty row's marks over a value
  game.rows[5].name = "FOURTEENBYTES!";     // no NUL in its field
  return game;
}

class BackupOfAHostileLeague : public ::testing::Test {
 protected:
  void SetUp() override {
    lf::write_index(dir_.file("index.sta"), {"BEARS", "", "\x01" "CUBS"});  // a gap, a control byte
    lf::write_team_file(dir_.file("team00.sta"), {hostile_game(), hostile_game(), lf::make_record("5/7/93")});
    lf::write_team_file(dir_.file("team01.sta"), {lf::make_record("6/1/93", {lf::player("LEFT", "C", {1})})});
    lf::write_team_file(dir_.file("team02.sta"), {});
    write_file(dir_.file("games.txt"), kGames);
  }
  // The games file as the tools write it, with a line no reader takes.
  static constexpr char kGames[] = "dugout games 1\ngame\t5/7/93\t1\tBEARS\t\x01" "CUBS\tscheduled\t\t\t\n%junk \n";
  ScratchDir dir_;
};

TEST_F(BackupOfAHostileLeague, EveryValueAndTextComesBack) {
  const std::string backup = backup_of(dir_.path());
  ScratchDir back;
  restore(backup, back.path());
  EXPECT_TRUE(same_for_readers(dir_.path(), back.path()));
  EXPECT_EQ(read_file(back.file("games.txt")), kGames) << "the games file comes back byte for byte";
}

TEST_F(BackupOfAHostileLeague, BytesAfterTheLastWholeGameAreNamedAndNothingIsWrittenUnlessForced) {
  write_file(dir_.file("team00.sta"), read_file(dir_.file("team00.sta")) + "stray");
  const std::string target = dir_.file("league.backup");
  const report_tool::Run refused = report_tool::report({"-C", dir_.path(), "backup", target});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "dugout-report: team00.sta: record 4: the last 5 bytes are not a whole game; the backup cannot carry it\n"
            "dugout-report: no backup was written (--force writes it without what it cannot carry)\n");
  EXPECT_FALSE(file_exists(target));
  const report_tool::Run forced = report_tool::report({"-C", dir_.path(), "backup", target, "--force"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_NE(forced.err.find("record 4: the last 5 bytes"), std::string::npos);
  EXPECT_EQ(forced.out, "backup of 2 teams, 4 games written to " + target + "\n");
  ScratchDir back;
  restore(read_file(target), back.path());
  EXPECT_TRUE(same_for_readers(dir_.path(), back.path()));
}

// A backup goes where the user says, beside files of the user's: one at
// the name with ".tmp" added is never touched, and a write that fails
// half-way (a full disk) leaves the old backup and nothing beside it.
TEST_F(BackupOfAHostileLeague, ABackupFileTouchesNoFileBesideIt) {
  ScratchDir elsewhere;
  const std::string target = elsewhere.file("league.backup");
  write_file(target + ".tmp", "the user's notes");
  write_file(target, "an older backup");
  const auto files = [&elsewhere] {
    std::map<std::string, std::string> bytes;
    for (const auto& entry : std::filesystem::directory_iterator(elsewhere.path()))
      bytes[entry.path().filename().string()] = read_file(entry.path().string());
    return bytes;
  };
  const auto before = files();
  // Writes past 200 bytes fail as on a full disk.
  ChildSetup small_disk;
  small_disk.file_limit = 200;
  const ChildResult full =
      run_child({report_tool::binary(), "-C", dir_.path(), "backup", target, "--force"}, {}, std::chrono::seconds(60), small_disk);
  EXPECT_EQ(full.status, 1) << full.err;
  EXPECT_EQ(files(), before);

  const report_tool::Run written = report_tool::report({"-C", dir_.path(), "backup", target, "--force"});
  ASSERT_EQ(written.status, 0) << written.err;
  auto after = files();
  EXPECT_EQ(after.size(), 2u);
  EXPECT_EQ(after[target.substr(target.rfind('/') + 1) + ".tmp"], "the user's notes");
  ScratchDir back;
  restore(after["league.backup"], back.path());
  EXPECT_TRUE(same_for_readers(dir_.path(), back.path()));
}

// The folders a backup is named into are made, as `mkdir -p` makes them.
TEST_F(BackupOfAHostileLeague, TheFoldersAboveABackupAreMade) {
  ScratchDir home;
  const std::string target = home.file("my backups/2024 season/league.backup");
  const report_tool::Run written = report_tool::report({"-C", dir_.path(), "backup", target});
  ASSERT_EQ(written.status, 0) << written.err;
  ScratchDir back;
  restore(read_file(target), back.path());
  EXPECT_TRUE(same_for_readers(dir_.path(), back.path()));
}

TEST_F(BackupOfAHostileLeague, ARestoreIsRefusedWhereALeagueIsAndForABackupThatIsNone) {
  const std::string backup = backup_of(dir_.path());
  const auto before = import_test::league_bytes(dir_.path());
  const import_test::Run onto = import_test::import({"-C", dir_.path(), "--restore", "-"}, backup);
  EXPECT_EQ(onto.status, 1);
  EXPECT_NE(onto.err.find("the folder holds a league already (index.sta)"), std::string::npos) << onto.err;
  EXPECT_EQ(edit_test::folder_difference(import_test::league_bytes(dir_.path()), before), "");
  ScratchDir empty;
  const struct {
    std::string text, problem;
  } broken[] = {
      {backup.substr(0, backup.rfind("END")), "the backup is cut short: it has no END line"},
      {"DATE,TEAM,NAME\n5/7/93,A,B\n", "this is no backup of dugout-report"},
      {backup + "TEAM,3,X\n", "a line after END"},
      {backup.substr(0, backup.find("TEAM,0")) + "TEAM,20,X\n" + backup.substr(backup.find("TEAM,0")), "no slot from 0 to 19"},
      {backup.substr(0, backup.find("TEAM,0")) + "TEAM,4,%G1\n" + backup.substr(backup.find("TEAM,0")),
       "'%' is not followed by two hex digits"},
  };
  for (const auto& b : broken) {
    const import_test::Run run = import_test::import({"-C", empty.path(), "--restore", "-"}, b.text);
    EXPECT_EQ(run.status, 1) << b.problem;
    EXPECT_NE(run.err.find(b.problem), std::string::npos) << run.err;
    EXPECT_TRUE(empty.files().empty()) << b.problem;
  }
}

}  // namespace
}  // namespace dugout

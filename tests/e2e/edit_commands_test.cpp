// dugout-edit's commands on a small league, each as a case of one table:
// the change it makes to the files (held against the league the case
// expects, record by record), its dry run (the same changes shown, the
// folder byte for byte as before), and the cases it refuses (the folder
// byte for byte as before, the reason on standard error).
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <functional>

#include "e2e/edit_fixture.h"
#include "support/pty_session.h"

namespace dugout {
namespace {

using edit_test::edit;
using edit_test::League;
namespace lf = league_files;

// Divides in double and rounds to float once. The leagues are compared value for value, so an
// expected average has to be rounded the same way as the stored one, not written as a decimal such
// as 0.286.
float ave(double hits, double at_bats) { return static_cast<float>(hits / at_bats); }
// Nine times the earned runs over the innings. It takes the innings as the already rounded float,
// so any rounding in 6 2/3 innings carries into the expected ERA: 2 runs over thirds(20) give
// 2.70.
float era(double earned, float innings) { return static_cast<float>(earned * 9.0 / static_cast<double>(innings)); }
// Innings as the records hold them, a float count of whole innings and thirds: 20 outs become
// 6.6667, not the 6.2 of the notation.
float thirds(long outs) { return static_cast<float>(static_cast<double>(outs) / 3.0); }

// Stats go by position: H, AB, RBI, HR, SO, BB, 2B, 3B, R, SF, then AVE at index 10. Only hits and
// at-bats vary. The fixed ones in RBI, SO, 2B and R make it visible whether a merge adds the other
// counts too.
lf::Row smith(float h, float ab) { return lf::player("SMITH", "SS", {h, ab, 1, 0, 1, 0, 1, 0, 1, 0, ave(h, ab)}); }
// The pitching values follow the eleven batting ones: ER at 11, IP at 12, PSO at 13, PBB at 14 and
// ERA at 15. The cases below change them by these indexes.
const lf::Row kJones = lf::player("JONES", "P", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 7, 5, 2, era(3, 7)});
// The one walk, at index 5, is missing from kBrownLater, so the merged line must show BB 1 beside
// the summed hits and at-bats.
const lf::Row kBrown = lf::player("BROWN", "CF", {1, 3, 0, 0, 0, 1, 0, 0, 0, 0, ave(1, 3)});
const lf::Row kBrownLater = lf::player("BROWN", "CF", {1, 4, 0, 0, 0, 0, 0, 0, 0, 0, ave(1, 4)});
const lf::Row kSmythe = lf::player("SMYTHE", "2B", {1, 2, 0, 0, 0, 0, 0, 0, 0, 0, ave(1, 2)});
const lf::Row kKim = lf::player("KIM", "1B", {1, 4, 0, 0, 0, 0, 0, 0, 0, 0, ave(1, 4)});

// BEARS with four games, one of them under a date the date dialog stores
// from a month typed "5/"; CUBS with two; EELS without games.
League small_league() {
  // The cases address games by their place here, not by date: BEARS 0 is 5/7, 1 is 5/9, 2 is the
  // junk date and 3 is 5/10. Inserting or reordering a game, or a player within one, means
  // changing the indexes in kCases.
  return {{"BEARS",
           {lf::make_record("5/7/93", {smith(2, 4), kJones, kBrown}), lf::make_record("5/9/93", {kBrownLater}),
            lf::make_record("5//25/24", {smith(1, 1)}), lf::make_record("5/10/93", {smith(0, 3), kSmythe})}},
          {"CUBS", {lf::make_record("5/7/93", {kKim}), lf::make_record("5/10/93", {kKim})}},
          {"EELS", {}}};
}

// Looks the team up by slot, so it still finds the right games when a case has changed the team's
// name. The reference lets a case edit the expected league in place.
std::vector<lf::Record>& bears(League& league) { return league[0].second; }
std::vector<lf::Record>& cubs(League& league) { return league[1].second; }

// One row of the table. A row with `refused` set leaves `change` empty, which is fine because the
// test returns before calling it; a row without `refused` must supply a `change`, since calling an
// empty std::function throws.
struct EditCase {
  const char* name;
  // Command and operands only; in_folder() adds the folder and the dry-run option. Names are typed
  // in lower case on purpose, as the league holds them in capitals.
  std::vector<std::string> args;
  // The league after the edit; for a refused one, the part of its message.
  std::function<void(League&)> change;
  // The default empty text is found in any output, so a row that leaves it out checks only the
  // files.
  const char* shown = "";  // a part of the changes shown
  const char* refused = nullptr;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of the raw bytes of the struct.
void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

// Each `change` works on a fresh small_league() and runs only inside the test, so rows don't
// depend on one another or on their order.
const EditCase kCases[] = {
    {"DeleteGame", {"delete-game", "bears", "5/9/93"},
     [](League& l) { bears(l).erase(bears(l).begin() + 1); },
     "BEARS 5/9/93\n  before: a game of 1 player (BROWN)\n  after:  no game\n"},
    {"DeleteGameOfAJunkDate", {"delete-game", "bears", "5//25/24"},
     [](League& l) { bears(l).erase(bears(l).begin() + 2); }},
    {"DeleteGameOfNoStoredDate", {"delete-game", "bears", "6/1/93"}, {}, "", "BEARS has no game of '6/1/93'"},
    {"DeleteGameOfAnUnknownTeam", {"delete-game", "wolves", "5/7/93"}, {}, "", "the league has no team 'WOLVES'"},
    {"DeleteGameOfATeamWithoutGames", {"delete-game", "eels", "5/7/93"}, {}, "", "EELS has no game of '5/7/93'"},
    {"MoveGame", {"move-game", "bears", "5/9/93", "6/1/93"},
     [](League& l) { bears(l)[1].date = "6/1/93"; },
     "BEARS 5/9/93\n  before: a game of 1 player (BROWN) of 5/9/93\n  after:  the same game of 6/1/93\n"},
    {"MoveGameOffAJunkDate", {"move-game", "bears", "5//25/24", "5/25/24"},
     [](League& l) { bears(l)[2].date = "5/25/24"; }},
    {"MoveGameOntoAStoredDate", {"move-game", "bears", "5/9/93", "5/7/93"}, {}, "",
     "BEARS has a game of '5/7/93' already (a game of 3 players (SMITH, JONES, BROWN)); --merge adds"},
    {"MoveGameMerged", {"move-game", "bears", "5/9/93", "5/7/93", "--merge"},
     [](League& l) {
       // BROWN's two lines add up: 1+1 hits, 3+4 at-bats and 1+0 walks. The average is worked out
       // anew as 2/7 = 0.286, not taken from 0.333 and 0.250. He keeps the third row of the 5/7
       // game, and the 5/9 game then goes.
       bears(l)[0].rows[2] = lf::player("BROWN", "CF", {2, 7, 0, 0, 0, 1, 0, 0, 0, 0, ave(2, 7)});
       bears(l).erase(bears(l).begin() + 1);
     },
     "BEARS 5/7/93 BROWN\n  before: CF H 1 AB 3 RBI 0 HR 0 SO 0 BB 1 2B 0 3B 0 R 0 SF 0 AVE 0.333\n"
     "  after:  CF H 2 AB 7 RBI 0 HR 0 SO 0 BB 1 2B 0 3B 0 R 0 SF 0 AVE 0.286\n"},
    {"MoveGameMergedBringsANewPlayer", {"move-game", "bears", "5/10/93", "5/9/93", "--merge"},
     [](League& l) {
       // The 5/9 game holds only BROWN, so the two players of 5/10 take the next free rows in
       // their old order. The source is erased last, at index 3, which leaves index 1 valid while
       // the rows are filled.
       bears(l)[1].rows[1] = smith(0, 3);
       bears(l)[1].rows[2] = kSmythe;
       bears(l).erase(bears(l).begin() + 3);
     },
     "BEARS 5/9/93 SMITH\n  before: not in the game\n"},
    {"MoveGameToNoDate", {"move-game", "bears", "5/9/93", "13/1/93"}, {}, "", "'13/1/93' is no game date"},
    {"MoveGameMergeNeedsNoStoredDate", {"move-game", "bears", "5/9/93", "6/2/93", "--merge"},
     [](League& l) { bears(l)[1].date = "6/2/93"; }},
    {"RenamePlayer", {"rename-player", "bears", "smith", "smitty"},
     [](League& l) {
       // SMITH bats in games 0, 2 and 3; game 1 has BROWN alone. A rename leaves the line in its
       // row with its counts untouched.
       for (int g : {0, 2, 3}) bears(l)[g].rows[0].name = "SMITTY";
     },
     "BEARS 5/7/93\n  before: SMITH: SS H 2 AB 4"},
    {"RenamePlayerIntoOneWhoPlays", {"rename-player", "bears", "smith", "smythe"},
     [](League& l) {
       // On 5/7 and the junk date SMYTHE has no line, so only the name changes there.
       bears(l)[0].rows[0].name = "SMYTHE";
       bears(l)[2].rows[0].name = "SMYTHE";
       // Both play on 5/10: 0 for 3 and 1 for 2 become 1 for 5, with SMITH's ones in RBI, SO, 2B
       // and R kept. The joint line sits in the first row but takes SMYTHE's position, 2B, and the
       // row it came from is emptied.
       bears(l)[3].rows[0] = lf::player("SMYTHE", "2B", {1, 5, 1, 0, 1, 0, 1, 0, 1, 0, ave(1, 5)});
       bears(l)[3].rows[1] = lf::Row{};
     },
     "(the two lines of 5/10/93 add up)"},
    {"RenamePlayerInARange", {"rename-player", "bears", "smith", "smitty", "--from", "5/8/93"},
     [](League& l) { bears(l)[3].rows[0].name = "SMITTY"; }},
    {"RenamePlayerWhoDoesNotPlay", {"rename-player", "bears", "nobody", "x"}, {}, "",
     "'NOBODY' has no line in a game of BEARS"},
    {"RenamePlayerToANameTooLong", {"rename-player", "bears", "smith", "smithsonian"}, {}, "",
     "is longer than the 9 characters the forms take"},
    {"MovePlayer", {"move-player", "bears", "smith", "cubs", "--from", "5/7/93", "--to", "5/7/93"},
     [](League& l) {
       // The rows below the moved player close up, so no blank row is left between players, and
       // the last used row becomes blank. In the CUBS game he comes after KIM. The date range
       // matters: without it the junk-dated game, which CUBS lacks, makes the move fail, as the
       // next case shows.
       bears(l)[0].rows[0] = kJones;
       bears(l)[0].rows[1] = kBrown;
       bears(l)[0].rows[2] = lf::Row{};
       cubs(l)[0].rows[1] = smith(2, 4);
     },
     "CUBS 5/7/93 SMITH\n  before: not in the game\n"},
    {"MovePlayerToATeamWithoutTheDates", {"move-player", "bears", "smith", "cubs"}, {}, "",
     "CUBS has no game of 5//25/24: a line moves only to a game of its date"},
    {"MovePlayerToHisOwnTeam", {"move-player", "bears", "smith", "bears"}, {}, "", "the player's lines are 'BEARS''s already"},
    {"SetCounts", {"set", "bears", "5/7/93", "smith", "H=3", "AB=5"},
     [](League& l) { bears(l)[0].rows[0] = smith(3, 5); },
     "  after:  SS H 3 AB 5 RBI 1 HR 0 SO 1 BB 0 2B 1 3B 0 R 1 SF 0 AVE 0.600\n"},
    {"SetInningsInBaseballNotation", {"set", "bears", "5/7/93", "jones", "IP=6.2", "ER=2"},
     [](League& l) {
       // IP=6.2 means six innings and two outs, 6*3+2 = 20 outs. The ERA isn't given but must
       // follow from the new values: 2*9/6.6667 = 2.70.
       bears(l)[0].rows[1].stats[11] = 2;
       bears(l)[0].rows[1].stats[12] = thirds(20);
       bears(l)[0].rows[1].stats[15] = era(2, thirds(20));
     },
     "IP 6.2 PSO 5 PBB 2 ERA 2.70\n"},
    {"SetWholeInningsShowsThemAsTheExportsDo", {"set", "bears", "5/7/93", "jones", "IP=7"},
     [](League& l) {
       // 21 outs are exactly the 7 innings JONES already has, so the expected league equals the
       // starting one. What this case checks is the text: 7.0 rather than 7.
       bears(l)[0].rows[1].stats[12] = thirds(21);
       bears(l)[0].rows[1].stats[15] = era(3, thirds(21));
     },
     "IP 7.0 PSO 5 PBB 2 ERA 3.86\n"},
    {"SetInningsAsOuts", {"set", "bears", "5/7/93", "jones", "IPOUTS=17"},
     [](League& l) {
       // 17 outs are 5 2/3 innings, so three earned runs now give an ERA of 27/5.6667, about 4.76.
       bears(l)[0].rows[1].stats[12] = thirds(17);
       bears(l)[0].rows[1].stats[15] = era(3, thirds(17));
     }},
    {"SetNoAtBatsLeavesNoAverage", {"set", "bears", "5/7/93", "smith", "AB=0", "H=0"},
     [](League& l) {
       // With no at-bats there is nothing to divide by, so the expected average is a plain 0;
       // ave(0, 0) would give NaN. The other counts of the line stay.
       bears(l)[0].rows[0].stats[0] = 0;
       bears(l)[0].rows[0].stats[1] = 0;
       bears(l)[0].rows[0].stats[10] = 0;
     }},
    {"SetThePosition", {"set", "bears", "5/9/93", "brown", "POS=LF"},
     [](League& l) { bears(l)[1].rows[0].position = "LF"; }},
    {"SetANumberThatIsNone", {"set", "bears", "5/7/93", "smith", "H=x"}, {}, "", "H: 'x' is not a whole number"},
    {"SetInningsThatAreNone", {"set", "bears", "5/7/93", "jones", "IP=6.3"}, {}, "", "is no innings pitched"},
    {"SetAFieldTwice", {"set", "bears", "5/7/93", "smith", "H=1", "h=2"}, {}, "", "H is given twice"},
    {"SetAnUnknownField", {"set", "bears", "5/7/93", "smith", "HITS=1"}, {}, "", "'HITS=1' is no FIELD=VALUE"},
    {"SetAPlayerNotInTheGame", {"set", "bears", "5/7/93", "kim", "H=1"}, {}, "",
     "'KIM' has no line in the game of BEARS 5/7/93"},
    {"RenameTeam", {"rename-team", "bears", "bruins"}, [](League& l) { l[0].first = "BRUINS"; },
     "slot 0 (team00.sta)\n  before: BEARS\n  after:  BRUINS\n"},
    {"RenameTeamWithoutGames", {"rename-team", "eels", "newts"}, [](League& l) { l[2].first = "NEWTS"; }},
    {"RenameTeamToOneThatExists", {"rename-team", "bears", "cubs"}, {}, "",
     "the league has a team 'CUBS' already, in team01.sta"},
    {"RenameTeamToTheEmptyMark", {"rename-team", "bears", "*"}, {}, "", "'*' marks an empty row and is no name"},
};

// Runs each row of kCases in its own scratch folder.
class EditCommands : public ::testing::TestWithParam<EditCase> {
 protected:
  void SetUp() override { edit_test::write_league(dir_.path(), small_league()); }
  // Takes the arguments by value because it changes them. The folder goes in front of the command,
  // the dry-run option at the very end.
  std::vector<std::string> in_folder(std::vector<std::string> args, bool dry_run = false) {
    args.insert(args.begin(), {"-C", dir_.path()});
    if (dry_run) args.push_back("--dry-run");
    return args;
  }
  ScratchDir dir_;
};

// The dry run comes first, on the untouched league, and must leave it untouched, so the real run
// starts from the same state and the two outputs can be compared.
TEST_P(EditCommands, MakesTheChangeAfterADryRunThatShowsItAndChangesNothing) {
  const EditCase& c = GetParam();
  const auto before = report_tool::folder_bytes(dir_.path());
  const edit_test::Run dry = edit(in_folder(c.args, true));
  EXPECT_EQ(edit_test::folder_difference(report_tool::folder_bytes(dir_.path()), before), "") << "the dry run changed the folder";
  if (c.refused) {
    EXPECT_EQ(dry.status, 1);
    const edit_test::Run run = edit(in_folder(c.args));
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.err.find(c.refused), std::string::npos) << run.err;
    // The ending is 22 characters long. The size check keeps a shorter message from wrapping the
    // unsigned subtraction, which would make substr throw instead of failing the comparison.
    EXPECT_EQ(run.err.substr(run.err.size() < 22 ? 0 : run.err.size() - 22), "; nothing was changed\n") << run.err;
    EXPECT_EQ(run.err, dry.err);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(edit_test::folder_difference(report_tool::folder_bytes(dir_.path()), before), "") << "a refused edit changed the folder";
    return;
  }
  ASSERT_EQ(dry.status, 0) << dry.err;
  EXPECT_NE(dry.out.find("; nothing was changed (--dry-run)\n"), std::string::npos) << dry.out;
  const edit_test::Run run = edit(in_folder(c.args));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_NE(run.out.find(c.shown), std::string::npos) << run.out;
  // The two outputs differ only in their summary, so each is cut at the last place where its
  // summary wording begins, and the list of changes before it must match exactly.
  EXPECT_EQ(run.out.substr(0, run.out.rfind("changed ")), dry.out.substr(0, dry.out.rfind("would change ")))
      << "the run shows other changes than its dry run";
  League want = small_league();
  c.change(want);
  // The files are read back by the tests' own reader, so an error in how the tool writes records
  // can't hide behind the same error in reading.
  EXPECT_EQ(edit_test::league_difference(edit_test::read_league(dir_.path()), want), "");
  auto after = report_tool::folder_bytes(dir_.path());
  // Erasing by name gives 0 for a file that has vanished. Whatever remains in `after` is a file
  // the edit created, such as a leftover temporary; contents were already compared above.
  for (const auto& [file, bytes] : before) EXPECT_TRUE(after.erase(file)) << file << " is gone";
  EXPECT_TRUE(after.empty()) << after.begin()->first << " is left beside the league";
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them to be
// unique, which binds the `name` of each row in the table.
std::string case_name(const ::testing::TestParamInfo<EditCase>& info) { return info.param.name; }
INSTANTIATE_TEST_SUITE_P(Table, EditCommands, ::testing::ValuesIn(kCases), case_name);

// Fixture for checks that don't fit the table's pattern of one command on the plain league.
class EditRefusals : public ::testing::Test {
 protected:
  void SetUp() override { edit_test::write_league(dir_.path(), small_league()); }
  ScratchDir dir_;
};

TEST_F(EditRefusals, UsageErrorsEndWithStatusTwoAndChangeNothing) {
  const auto before = report_tool::folder_bytes(dir_.path());
  // Wrong command lines, as opposed to well-formed edits the league can't take: these end with
  // status 2, those with 1. The list covers missing and unknown commands, missing operands,
  // options the command doesn't take, a malformed range date and an unknown option.
  const std::vector<std::vector<std::string>> wrong = {
      {},
      {"rename"},
      {"delete-game", "bears"},
      {"set", "bears", "5/7/93", "smith"},
      {"delete-game", "bears", "5/7/93", "--from", "5/1/93"},
      {"rename-player", "bears", "a", "b", "--merge"},
      {"rename-player", "bears", "a", "b", "--from", "5/x/93"},
      {"delete-game", "bears", "5/7/93", "--bogus"},
  };
  for (const auto& args : wrong) {
    std::vector<std::string> in = {"-C", dir_.path()};
    in.insert(in.end(), args.begin(), args.end());
    const edit_test::Run run = edit(in);
    EXPECT_EQ(run.status, 2) << (args.empty() ? "" : args[0]) << run.err;
    EXPECT_NE(run.err.find("Try 'dugout-edit --help'."), std::string::npos);
  }
  EXPECT_EQ(edit_test::folder_difference(report_tool::folder_bytes(dir_.path()), before), "");
  // Asking for help is no error, and it works without a folder.
  EXPECT_EQ(edit({"--help"}).status, 0);
}

TEST_F(EditRefusals, WhileDugoutRunsOnTheLeagueTheEditSaysSoAndChangesNothing) {
  const std::vector<std::string> args = {"-C", dir_.path(), "delete-game", "bears", "5/7/93"};
  // Declared outside the block because the check under the second lock, after the session has
  // ended, compares against it too.
  std::map<std::string, std::string> before;
  {
    // The inner block bounds the session's life: it must be over before the test takes the lock
    // itself, or the flock below would fail.
    PtySession dugout = start_dugout(dir_.path());
    before = report_tool::folder_bytes(dir_.path());  // with the working copy its start made
    const edit_test::Run run = edit(args);
    EXPECT_EQ(run.status, 1);
    // The tools' voice: who holds the league, and what to do.
    EXPECT_EQ(run.err,
              "dugout-edit: the league in this folder is in use by Dugout (or by another of its programs); try again "
              "once it has ended\n");
    EXPECT_EQ(edit_test::folder_difference(report_tool::folder_bytes(dir_.path()), before), "");
  }
  // An import holds the same lock on the folder for its whole run.
  const int folder = ::open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(folder, 0);
  // LOCK_NB makes a lock still held elsewhere fail the test at once instead of hanging it. The
  // descriptor was opened with O_CLOEXEC, so the edit started next doesn't inherit it and meets
  // the lock as a stranger would.
  ASSERT_EQ(::flock(folder, LOCK_EX | LOCK_NB), 0);
  EXPECT_EQ(edit(args).status, 1);
  EXPECT_EQ(edit_test::folder_difference(report_tool::folder_bytes(dir_.path()), before), "");
  ::close(folder);
  // The same command that was refused twice now succeeds, which shows that the lock alone stood in
  // its way.
  EXPECT_EQ(edit(args).status, 0) << "the lock goes with the program";
}

TEST_F(EditRefusals, AnEditKeepsTheBytesAfterTheLastWholeGameInTheBadFile) {
  const std::string file = dir_.file("team00.sta");
  // Five bytes after the last record, too few to make a game. The edit must still go through, with
  // only a warning.
  write_file(file, read_file(file) + "stray");
  const edit_test::Run run = edit({"-C", dir_.path(), "set", "bears", "5/9/93", "brown", "H=2"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "dugout-edit: warning: team00.sta ended in bytes that are not a whole game; they are kept in team00.bad\n");
  EXPECT_EQ(read_file(dir_.file("team00.bad")), "stray");
  // Starts at a value that can't be right, so the 0 expected below has to come from the reader.
  std::size_t tail = 99;
  EXPECT_EQ(lf::read_team_file(file, &tail).size(), 4u);
  EXPECT_EQ(tail, 0u);
}

// The league's games file kept with the team files, each change shown.
TEST_F(EditRefusals, TheGamesFileFollowsTheEditsOfGamesAndTeams) {
  // The fields are separated by tabs: date, number of the game on that date, visitors, home team,
  // state, then the two scores. BEARS appear in three games, on both sides, so a rename has to
  // reach both columns.
  const std::string games_before =
      "dugout games 1\n"
      "group\tBEARS\tEAST\n"
      "game\t5/7/93\t1\tBEARS\tCUBS\tplayed\t3\t1\tB1\n"
      "game\t5/9/93\t1\tCUBS\tBEARS\tplayed\t0\t2\t\n"
      "game\t5/10/93\t1\tBEARS\tCUBS\tpostponed\t\t\t\n";
  // Deleting a game's lines turns its result back into a scheduled game. Moving one to a date that
  // already has a game 1 makes it game 2, without moving its line in the file. The last case only
  // changes counts, so the games file must stay as it is.
  const struct {
    std::vector<std::string> args;
    std::string games_after, shown;
  } cases[] = {
      {{"delete-game", "bears", "5/9/93"},
       "dugout games 1\ngroup\tBEARS\tEAST\ngame\t5/7/93\t1\tBEARS\tCUBS\tplayed\t3\t1\tB1\n"
       "game\t5/9/93\t1\tCUBS\tBEARS\tscheduled\t\t\t\ngame\t5/10/93\t1\tBEARS\tCUBS\tpostponed\t\t\t\n",
       "games.txt: CUBS at BEARS 5/9/93\n  before: played 0-2\n  after:  scheduled (the lines of its result are gone)\n"},
      {{"move-game", "bears", "5/9/93", "5/7/93", "--merge"},
       "dugout games 1\ngroup\tBEARS\tEAST\ngame\t5/7/93\t1\tBEARS\tCUBS\tplayed\t3\t1\tB1\n"
       "game\t5/7/93\t2\tCUBS\tBEARS\tplayed\t0\t2\t\ngame\t5/10/93\t1\tBEARS\tCUBS\tpostponed\t\t\t\n",
       "after:  dated 5/7/93 (game 2); the lines of CUBS stay under 5/9/93\n"},
      {{"rename-team", "bears", "bruins"},
       "dugout games 1\ngroup\tBRUINS\tEAST\ngame\t5/7/93\t1\tBRUINS\tCUBS\tplayed\t3\t1\tB1\n"
       "game\t5/9/93\t1\tCUBS\tBRUINS\tplayed\t0\t2\t\ngame\t5/10/93\t1\tBRUINS\tCUBS\tpostponed\t\t\t\n",
       "games.txt\n  before: BEARS in 3 games\n  after:  BRUINS in them\n"},
      {{"set", "bears", "5/9/93", "brown", "H=2"}, games_before, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    // Writes the league and the games file afresh, since the previous case has edited both.
    edit_test::write_league(dir_.path(), small_league());
    write_file(dir_.file("games.txt"), games_before);
    std::vector<std::string> args = {"-C", dir_.path()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::vector<std::string> dry = args;
    dry.push_back("--dry-run");
    EXPECT_EQ(edit(dry).status, 0);
    EXPECT_EQ(read_file(dir_.file("games.txt")), games_before);
    const edit_test::Run run = edit(args);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find(c.shown), std::string::npos) << run.out;
    EXPECT_EQ(read_file(dir_.file("games.txt")), c.games_after);
    // The output names the games file exactly when its contents change, so the `set` case, whose
    // empty `shown` proves nothing, is checked here.
    EXPECT_EQ(run.out.find("games.txt") != std::string::npos, c.games_after != games_before) << run.out;
  }
}

}  // namespace
}  // namespace dugout

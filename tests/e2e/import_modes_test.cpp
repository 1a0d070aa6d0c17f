// dugout-import on a small league: a new game, lines added to a stored
// game (--add), a stored game made exactly the input's lines (--replace),
// a plan shown without a change (--dry-run), a new team, and the folder
// lock that a running Dugout holds.
#include <gtest/gtest.h>

#include "e2e/import_fixture.h"
#include "support/pty_session.h"

namespace dugout {
namespace {

namespace lf = league_files;
using import_test::import;
using import_test::kHeader;
using import_test::line;

// Runs the import in each of its modes and reads the team files back to check the stored rows. The
// small league starts with BRAVES in team00.sta, holding games of 4/5/93 and 4/6/93, and CUBS in
// team01.sta; the expected record counts and positions rest on that. Tests that store something
// compare single rows and values, while those that must change nothing compare the whole folder
// with a snapshot taken before the run.
class ImportModes : public report_tool::SmallLeagueTest {
 protected:
  // Finds a row by its exact stored name, which is upper case, and gives null when there is none.
  // The pointer goes into `record`, so the record must outlive it.
  static const lf::Row* row_of(const lf::Record& record, const std::string& player) {
    for (const lf::Row& row : record.rows)
      if (row.name == player) return &row;
    return nullptr;
  }
};

TEST_F(ImportModes, ANewGameIsAppendedAndTheOtherFilesStayAsTheyWere) {
  const std::string cubs = read_file("team01.sta");
  const std::string index = read_file("index.sta");
  // Three lines make two rows: GANT's lines are summed to 2 + 1 = 3 hits in 4 + 1 = 5 at bats, and
  // lower-case names meet the upper-case ones. The report counts lines, not rows.
  const import_test::Run run =
      import({"-"}, std::string(kHeader) + line("4/7/93", "braves", "gant", "LF", {2, 4, 1}) +
                        line("4/7/93", "BRAVES", "MADDUX", "", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 20, 5, 1}) +
                        line("4/7/93", "BRAVES", "GANT", "CF", {1, 1}));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("team BRAVES (team00.sta): 1 game (1 added), 3 lines\n"), std::string::npos) << run.out;
  // The search ends at "in " because the text after it is not fixed by this test.
  EXPECT_NE(run.out.find("stored 3 lines, 1 team (0 new), 1 game (1 added) in "), std::string::npos) << run.out;
  EXPECT_EQ(read_file("team01.sta"), cubs);
  EXPECT_EQ(read_file("index.sta"), index);
  const auto records = lf::read_team_file("team00.sta");
  ASSERT_EQ(records.size(), 3u);
  const lf::Record& game = records[2];
  EXPECT_EQ(game.date, "4/7/93");
  EXPECT_EQ(game.rows[0].name, "GANT");
  EXPECT_EQ(game.rows[0].position, "LF") << "the first line's position; the second adds to the row";
  EXPECT_EQ(game.rows[0].stats[0], 3.0f);
  EXPECT_EQ(game.rows[0].stats[1], 5.0f);
  // The stored values do not follow the order of the input's columns: index 10 is the batting
  // average here, while the input's count at index 10 is ER.
  EXPECT_EQ(game.rows[0].stats[10], static_cast<float>(3.0 / 5.0));
  EXPECT_EQ(game.rows[1].name, "MADDUX");
  EXPECT_EQ(game.rows[1].position, "P") << "a pitching line alone gives P, as the pitcher form does";
  EXPECT_EQ(game.rows[1].stats[12], static_cast<float>(20.0 / 3.0));
  // Earned runs times 9 over innings: 2 * 9 / 6.667 is about 2.7. The innings are rounded to float
  // first, as they are stored, because the comparison is exact and another order of rounding could
  // differ in the last bit.
  EXPECT_EQ(game.rows[1].stats[15], static_cast<float>(2.0 * 9.0 / static_cast<double>(static_cast<float>(20.0 / 3.0))));
  EXPECT_EQ(game.rows[2].name, "*");
}

TEST_F(ImportModes, AddAddsToTheStoredLinesAsTheUpdateMenuDoes) {
  const auto before = lf::read_team_file("team00.sta");
  // GANT's stored 2 for 4 grows by 1 for 1 to 3 for 5. The input's CF must not displace the stored
  // LF.
  const import_test::Run run = import({"--add", "-"}, std::string(kHeader) + line("4/5/93", "BRAVES", "GANT", "CF", {1, 1}) +
                                                          line("4/5/93", "BRAVES", "LEMKE", "2B", {0, 3}));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("1 game (0 added, 1 added to), 2 lines"), std::string::npos) << run.out;
  const auto after = lf::read_team_file("team00.sta");
  ASSERT_EQ(after.size(), 2u);
  EXPECT_TRUE(lf::same_record(after[1], before[1])) << "the other game is as it was";
  const lf::Row* gant = row_of(after[0], "GANT");
  ASSERT_NE(gant, nullptr);
  EXPECT_EQ(gant->position, "LF") << "a player with a position keeps it";
  EXPECT_EQ(gant->stats[0], 3.0f);
  EXPECT_EQ(gant->stats[1], 5.0f);
  EXPECT_EQ(gant->stats[10], static_cast<float>(3.0 / 5.0));
  // Rows 0 to 2 of the stored game are taken, so the newcomer goes to row 3.
  EXPECT_EQ(after[0].rows[3].name, "LEMKE") << "a new player takes the first empty row";
  EXPECT_TRUE(lf::same_row(after[0].rows[1], before[0].rows[1]));
}

TEST_F(ImportModes, ReplaceMakesEachTeamAndDateExactlyTheInputsLines) {
  const auto before = lf::read_team_file("team00.sta");
  // One date is stored and one is not, so a single run shows both outcomes: 4/6/93 is replaced
  // where it stands, and 4/8/93 is appended as the third record.
  const import_test::Run run =
      import({"--replace", "-"}, std::string(kHeader) + line("4/6/93", "BRAVES", "BLAUSER", "SS", {1, 4}) +
                                     line("4/8/93", "BRAVES", "NIXON", "CF", {2, 2}));
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("2 games (1 added, 1 replaced), 2 lines"), std::string::npos) << run.out;
  const auto after = lf::read_team_file("team00.sta");
  ASSERT_EQ(after.size(), 3u);
  EXPECT_TRUE(lf::same_record(after[0], before[0]));
  EXPECT_EQ(after[1].date, "4/6/93") << "the game keeps its place";
  EXPECT_EQ(after[1].rows[0].name, "BLAUSER");
  EXPECT_EQ(after[1].rows[0].stats[0], 1.0f) << "not added to the stored 3 hits";
  EXPECT_EQ(after[1].rows[1].name, "*") << "GANT and GLAVINE are gone from the game";
  EXPECT_EQ(after[2].date, "4/8/93");
}

TEST_F(ImportModes, DryRunShowsThePlanAndChangesNothing) {
  const auto before = import_test::league_bytes(".");
  const import_test::Run run =
      import({"--dry-run", "--replace", "-"}, std::string(kHeader) + line("4/6/93", "BRAVES", "A", "C") +
                                                  line("4/6/93", "LIONS", "B", "C") + line("4/7/93", "LIONS", "B", "C"));
  ASSERT_EQ(run.status, 0) << run.err;
  // The totals are the sums of the team lines: 1 + 2 lines, 1 + 2 games. LIONS is shown with slot
  // 02, the first after the league's two teams, though no such file is made.
  EXPECT_EQ(run.out,
            "team BRAVES (team00.sta): 1 game (0 added, 1 replaced), 1 line\n"
            "team LIONS (team02.sta, new): 2 games (2 added, 0 replaced), 2 lines\n"
            "would store 3 lines, 2 teams (1 new), 3 games (2 added, 1 replaced); nothing was changed (--dry-run)\n");
  EXPECT_EQ(import_test::league_bytes("."), before);
}

TEST_F(ImportModes, ANewTeamTakesTheFirstFreeSlotWithItsFileBeforeTheIndex) {
  // The literal is split before the last letter because a hex escape takes in every hex digit that
  // follows; unsplit, the "a" would become part of \xB1. The expected name below is split for the
  // same reason.
  write_file("in.csv", std::string(kHeader) + line("5/7/93", "Lions", "pe\xC3\xB1" "a", "ss", {1, 3}));
  const import_test::Run run = import({"-C", dir_.path(), "in.csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(lf::parse_index(read_file("index.sta"))[2], "LIONS");
  const auto records = lf::read_team_file("team02.sta");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].rows[0].name, "PE\xA5" "A") << "n with tilde upper-cased to its code page 437 capital";
  EXPECT_EQ(records[0].rows[0].position, "SS");
}

TEST_F(ImportModes, AFullDiskEndsTheImportAndLeavesTheLeagueAsItWas) {
  std::string csv = kHeader;
  // Twelve games for each team make the rewritten team00.sta larger than the limit set below; with
  // too few games the write would succeed and the test would prove nothing.
  for (int d = 1; d <= 12; ++d) {
    csv += line("6/" + std::to_string(d) + "/93", "BRAVES", "GANT", "LF", {1, 4});
    csv += line("6/" + std::to_string(d) + "/93", "CUBS", "GRACE", "1B", {1, 4});
  }
  write_file("in.csv", csv);
  const auto before = import_test::league_bytes(".");
  // Writes past 20 KB fail, as on a full disk (the signal ignored, so that
  // they fail rather than kill).
  const import_test::Run run = report_tool::run_program(
      {"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 40; exec \"$0\" in.csv", import_test::binary()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "dugout-import: cannot write team00.sta.tmp: File too large; nothing was changed\n");
  EXPECT_EQ(import_test::league_bytes("."), before) << "no file changed, no temporary file left";
}

TEST_F(ImportModes, WhileDugoutRunsOnTheLeagueTheImportSaysSoAndChangesNothing) {
  write_file("in.csv", std::string(kHeader) + line("5/7/93", "BRAVES", "A", "C"));
  const auto before = import_test::league_bytes(".");
  {
    // The session lives until the inner block closes, so the first import meets a held lock and
    // the one after the block does not.
    PtySession dugout = start_dugout(dir_.path());
    const import_test::Run run = import({"in.csv"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err,
              "dugout-import: the league in this folder is in use by Dugout (or by another of its programs); try "
              "again once it has ended; nothing was changed\n");
    EXPECT_EQ(import_test::league_bytes("."), before);
  }
  EXPECT_EQ(import({"in.csv"}).status, 0) << "the lock goes with the program";
}

}  // namespace
}  // namespace dugout

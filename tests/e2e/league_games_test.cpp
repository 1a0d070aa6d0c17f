// The games of a small league: imported from lines with game ids and from
// a schedule, written back the same, told apart from the lines by check,
// and counted in the standings.
#include <gtest/gtest.h>

#include "e2e/import_fixture.h"
#include "support/external_program.h"
#include "support/scratch_dir.h"

namespace dugout {
namespace {

using import_test::import;
using import_test::line;
using report_tool::report;
using Outcome = report_tool::Run;

// One hitter's line with `runs` runs scored.
std::string runs_line(const std::string& date, const std::string& team, int runs, const std::string& name = "SMITH") {
  // Runs are the ninth count of a line, after a hit, four at bats and six zeros. A team's runs on
  // a date are the sum of its lines, so with one hitter a team the number given here is the team's
  // score.
  return line(date, team, name, "SS", {1, 4, 0, 0, 0, 0, 0, 0, runs});
}

// BEARS, CUBS, DOGS and the team "ST,PAUL", with lines of five dates.
std::string small_lines() {
  // The runs are chosen to go with kSchedule: 5/1 gives BEARS 3 and CUBS 2, 5/2 gives 4 and 1,
  // while on 5/3 and 5/4 only one team has lines. The name with a comma has to be quoted here and
  // in every CSV that comes back.
  return std::string(import_test::kHeader) + runs_line("5/1/93", "bears", 3) + runs_line("5/1/93", "cubs", 2) +
         runs_line("5/2/93", "bears", 4) + runs_line("5/2/93", "cubs", 1) + runs_line("5/3/93", "dogs", 6) +
         runs_line("5/4/93", "bears", 2) + runs_line("5/5/93", "\"st,paul\"", 1);
}

// Each test gets a folder of its own with the five dates of lines already imported, and no
// schedule yet. The tests import the schedule themselves, because it is refused for teams the
// league does not have.
class LeagueGames : public ::testing::Test {
 protected:
  void SetUp() override {
    const Outcome run = import({"-"}, small_lines());
    ASSERT_EQ(run.status, 0) << run.err;
  }
  // Made before SetUp runs, so the import there, which has no -C, already writes into this folder.
  ScratchDir dir_;
};

// Each row is there for a reason: 5/1 takes its score from the lines, 5/2 has a typed score that
// differs from them, 5/4 has lines of one side only, 5/5 is a doubleheader of a forfeit and a
// postponed game, and 5/6 has no lines at all. An empty GAME becomes game 1, and the last column
// puts teams into the groups of the standings.
constexpr char kSchedule[] =
    "DATE,AWAY,HOME,GAME,AWAY_R,HOME_R,STATUS,GROUP\n"
    "5/1/93,bears,cubs,,,,,NORTH\n"
    "5/2/93,bears,cubs,,5,1,,NORTH\n"
    "5/4/93,bears,dogs,,,,,\n"
    "5/5/93,dogs,\"st,paul\",1,0,9,forfeit,SOUTH\n"
    "5/5/93,dogs,\"st,paul\",2,,,postponed,SOUTH\n"
    "5/6/93,cubs,bears,,,,scheduled,\n";

TEST_F(LeagueGames, CheckTellsATypedScoreTheLinesDoNotGiveAnUnpairedDateAndAOneSidedGame) {
  ASSERT_EQ(import({"--schedule", "-"}, kSchedule).status, 0);
  const Outcome check = report({"check"});
  // Warnings alone leave the exit status at 0.
  EXPECT_EQ(check.status, 0) << check.out;
  // The typed 5-1 stays the score; check only says that the lines add up to 4 and 1.
  EXPECT_NE(check.out.find("games.txt: warning: the score of BEARS at CUBS on 5/2/93, 5-1, is not what the lines "
                           "give: BEARS 4 runs, CUBS 1 runs"),
            std::string::npos)
      << check.out;
  EXPECT_NE(check.out.find("games.txt: warning: team DOGS has lines of 5/3/93, but no game of the league names it that "
                           "day (unpaired)"),
            std::string::npos)
      << check.out;
  EXPECT_NE(check.out.find("games.txt: warning: the game BEARS at DOGS on 5/4/93 has lines of BEARS only"),
            std::string::npos)
      << check.out;
  // The game whose lines agree, and the forfeit, are not told.
  EXPECT_EQ(check.out.find("5/1/93"), std::string::npos) << check.out;
  // ST,PAUL has a line with one run that day, while the forfeit is typed as 0-9. The difference is
  // expected of a forfeit and must bring no warning, so the date may not turn up anywhere in the
  // text.
  EXPECT_EQ(check.out.find("5/5/93"), std::string::npos) << check.out;
}

TEST_F(LeagueGames, TheScheduleComesBackByteForByte) {
  ASSERT_EQ(import({"--schedule", "-"}, kSchedule).status, 0);
  const Outcome first = report({"schedule"});
  ASSERT_EQ(first.status, 0) << first.err;
  // The export fills in the game number and ends with an empty GAME_ID, as this game came from a
  // schedule and not from lines with ids.
  EXPECT_NE(first.out.find("5/5/93,1,DOGS,\"ST,PAUL\",0,9,forfeit,SOUTH,\r\n"), std::string::npos) << first.out;
  // From here on the current directory is the new folder, so import and report work on the second
  // league; the first one is reached through dir_.
  ScratchDir other;
  // The schedule names four teams, and they have to be in the new league before it can be read.
  ASSERT_EQ(import({"-"}, small_lines()).status, 0);
  const Outcome back = import({"--schedule", "-"}, first.out);
  ASSERT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(report({"schedule"}).out, first.out);
  EXPECT_EQ(read_file(other.file("games.txt")), read_file(dir_.file("games.txt")));
  // Imported again, it is the same games, and the file stays as it is.
  const Outcome again = import({"--schedule", "-"}, first.out);
  // Not one of the six counts as changed, though the file now spells out scores that were left
  // empty in the first schedule, such as 3-2 on 5/1.
  EXPECT_NE(again.out.find("6 games read (0 new, 0 changed), 6 games in all"), std::string::npos) << again.out;
  EXPECT_EQ(read_file(other.file("games.txt")), read_file(dir_.file("games.txt")));
}

TEST_F(LeagueGames, AScheduleOfTeamsWhoseNamesLookLikeFormulasComesBack) {
  // Stored as '=A and -B: the export marks each with one more apostrophe.
  ScratchDir other;
  // One apostrophe is taken off ''=A, which leaves '=A. The bare -B has no mark to lose and is
  // stored as it stands.
  ASSERT_EQ(import({"-"}, "DATE,TEAM,NAME,POS,H,AB,R\n5/4/93,''=A,X,SS,1,3,2\n5/4/93,-B,Y,SS,1,3,1\n").status, 0);
  // Here the second team is written with its mark, '-B, and has to be found as the stored -B.
  ASSERT_EQ(import({"--schedule", "-"}, "DATE,AWAY,HOME\n5/5/93,''=A,'-B\n").status, 0);
  const Outcome first = report({"schedule"});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_NE(first.out.find("5/5/93,1,''=A,'-B,"), std::string::npos) << first.out;
  const Outcome again = import({"--schedule", "-"}, first.out);
  ASSERT_EQ(again.status, 0) << again.err;
  // No new game means that both names led back to the same two teams; a mark taken off once too
  // often or not at all would name a team the league does not have.
  EXPECT_NE(again.out.find("1 game read (0 new, 0 changed), 1 game in all"), std::string::npos) << again.out;
}

TEST_F(LeagueGames, EveryBadScheduleLineIsNamedAndNothingIsChanged) {
  const auto before = import_test::league_bytes(".");
  const Outcome run = import({"--schedule", "-"},
                         "DATE,VISITOR,HOME,GAME,AWAY_R,HOME_R,STATUS\n"
                         "5/1/93,bears,owls,,,,\n"
                         "5/1/93,cubs,cubs,,,,\n"
                         "5/7/93,bears,cubs,,,,\n"
                         "5/7/93,dogs,bears,,,,\n"
                         "5/8/93,bears,cubs,3,,,\n"
                         "5/8/93,bears,cubs,,4,,\n"
                         "5/8/93,bears,cubs,,,,tied\n"
                         "5/9/93,bears,cubs,,,,forfeit\n"
                         "13/9/93,bears,cubs,,,,\n");
  EXPECT_EQ(run.status, 1);
  // All eight messages have to come from the one run: reading goes on after the first bad line, so
  // that a user can mend the file in one go.
  for (const char* expected : {
           "standard input:2: column HOME: no team 'OWLS' in the league",
           "standard input:3: team CUBS plays itself",
           "standard input:5: team BEARS is already in game 1 of 5/7/93 (BEARS at CUBS)",
           "standard input:6: column GAME: '3' is no game of a date",
           "standard input:7: column HOME_R: a score is the runs of both sides",
           "standard input:8: column STATUS: 'tied' is none of scheduled, played, postponed, cancelled, forfeit",
           "standard input:9: column STATUS: a forfeit needs a score that names the winner",
           "standard input:10: column DATE: '13/9/93' is no game date",
       })
    EXPECT_NE(run.err.find(expected), std::string::npos) << expected << "\n" << run.err;
  EXPECT_NE(run.err.find("nothing was changed"), std::string::npos);
  EXPECT_EQ(import_test::league_bytes("."), before);
}

TEST_F(LeagueGames, StandingsCountAForfeitAsAWinAndALossWithoutRunsAndGiveEachGroupItsTable) {
  ASSERT_EQ(import({"--schedule", "-"}, kSchedule).status, 0);
  const Outcome run = report({"standings", "--format", "csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  // BEARS have won 3-2 and 5-1, so 8 runs for and 3 against: the typed score counts, not the 4
  // runs of the lines. CUBS are (2 + 2) / 2 = 2.0 games behind. The forfeit gives ST,PAUL a win at
  // home and DOGS a loss away, with the 9 and the 0 left out of RS and RA. The games of 5/4 and
  // 5/6 and the postponed one have no score and count for nobody.
  EXPECT_EQ(run.out,
            "GROUP,TEAM,W,L,T,PCT,GB,RS,RA,DIFF,HOME,AWAY,STREAK,LAST10\r\n"
            "NORTH,BEARS,2,0,0,1.000,-,8,3,5,0-0,2-0,W2,2-0\r\n"
            "NORTH,CUBS,0,2,0,0.000,2.0,3,8,-5,0-2,0-0,L2,0-2\r\n"
            "SOUTH,\"ST,PAUL\",1,0,0,1.000,-,0,0,0,1-0,0-0,W1,1-0\r\n"
            "SOUTH,DOGS,0,1,0,0.000,1.0,0,0,0,0-0,0-1,L1,0-1\r\n");
}

TEST_F(LeagueGames, ResultsShowEveryGameWithItsScoreAndStatus) {
  ASSERT_EQ(import({"--schedule", "-"}, kSchedule).status, 0);
  const Outcome run = report({"results", "bears"});
  ASSERT_EQ(run.status, 0) << run.err;
  // The 3-2 comes from the lines and the 5-1 from the schedule. The game of 5/4 has no score
  // although BEARS have 2 runs that day, because DOGS have no lines. The games of 5/5 are missing
  // since BEARS are in neither.
  EXPECT_EQ(run.out,
            "DATE   GAME AWAY  AWAY_R HOME  HOME_R STATUS\n"
            "5/1/93    1 BEARS      3 CUBS       2 played\n"
            "5/2/93    1 BEARS      5 CUBS       1 played\n"
            "5/4/93    1 BEARS        DOGS         scheduled\n"
            "5/6/93    1 CUBS         BEARS        scheduled\n");
}

TEST_F(LeagueGames, ABoxScoreOfAKnownGameShowsBothSidesUnderItsScore) {
  ASSERT_EQ(import({"--schedule", "-"}, kSchedule).status, 0);
  // Asked for by the home team, and still the away side comes first, as in the heading.
  const Outcome text = report({"box", "cubs", "5/1/93", "--hitting"});
  ASSERT_EQ(text.status, 0) << text.err;
  // rfind with position 0 can only match at the very start, so this checks that the text begins
  // with the score.
  EXPECT_EQ(text.out.rfind("BEARS 3, CUBS 2 (game 1 of 5/1/93)\n\n", 0), 0u) << text.out;
  const std::size_t bears = text.out.find("for BEARS"), cubs = text.out.find("for CUBS");
  EXPECT_TRUE(bears != std::string::npos && cubs != std::string::npos && bears < cubs) << text.out;
  const Outcome csv = report({"box", "bears", "5/1/93", "--format", "csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  // The line break in front pins the team to the start of a row. Both teams have a player SMITH,
  // so only the first column tells the two rows apart.
  EXPECT_NE(csv.out.find("\nBEARS,5/1/93,SMITH,"), std::string::npos) << csv.out;
  EXPECT_NE(csv.out.find("\nCUBS,5/1/93,SMITH,"), std::string::npos) << csv.out;
  // No second game that day; and a date no game names is the team's own box score.
  EXPECT_EQ(report({"box", "bears", "5/1/93", "--game", "2"}).status, 1);
  // DOGS have lines on 5/3 but no game in the schedule; the box score is still given, without
  // another side.
  const Outcome alone = report({"box", "dogs", "5/3/93"});
  ASSERT_EQ(alone.status, 0) << alone.err;
  EXPECT_EQ(alone.out.find("BEARS"), std::string::npos) << alone.out;
}

TEST_F(LeagueGames, TheTablesComeInEveryFormatAndTheResultsInARangeOfDates) {
  ASSERT_EQ(import({"--schedule", "-"}, kSchedule).status, 0);
  const Outcome html = report({"standings", "--format", "html"});
  ASSERT_EQ(html.status, 0) << html.err;
  EXPECT_EQ(html.out.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(html.out.find("<caption>NORTH</caption>"), std::string::npos) << html.out;
  EXPECT_NE(html.out.find("<td class=\"text\">BEARS</td><td>2</td><td>0</td>"), std::string::npos) << html.out;
  const Outcome json = report({"results", "--format", "json", "--from", "5/2/93", "--to", "5/5/93"});
  ASSERT_EQ(json.status, 0) << json.err;
  // The HTML checks stand above this line, so they are made whether or not jq is there.
  NEEDS_PROGRAM("jq", "jq");
  // tostring is needed because the game number is a JSON number, which jq does not add to a
  // string.
  const Outcome dates = report_tool::jq("[.tables[0].rows[] | .DATE + \" \" + (.GAME | tostring)] | join(\",\")", json.out);
  ASSERT_EQ(dates.status, 0) << dates.err << json.out;
  // Both ends of the range belong to it: 5/2 and 5/5 are in, 5/1 and 5/6 are out.
  EXPECT_EQ(dates.out, "5/2/93 1,5/4/93 1,5/5/93 1,5/5/93 2\n");
  const Outcome scores = report_tool::jq("[.tables[0].rows[] | .HOME_R] | map(tostring) | join(\",\")", json.out);
  // A score that is not known is null and not 0, as for the scheduled game of 5/4 and the
  // postponed one of 5/5.
  EXPECT_EQ(scores.out, "1,null,9,null\n");
}

// Lines with game ids: who is at home, a game of three teams or of one.
TEST(GameIdLines, TheLinesOfAGameIdAreOneGameOfTwoTeamsAndAHomeColumnSaysWhoIsAtHome) {
  ScratchDir dir;
  const std::string header = "DATE,TEAM,NAME,POS,R,GAME_ID,HOME\n";
  // In G1 CUBS come first, and only the H in their lines puts them at home. G2 has no mark at all,
  // and there the team that comes second, again CUBS, is the home side.
  Outcome run = import({"-"}, header + "5/1/93,cubs,a,SS,2,G1,H\n5/1/93,bears,b,SS,3,G1,\n5/1/93,cubs,c,C,1,G1,H\n"
                                   "5/2/93,bears,a,SS,0,G2,\n5/2/93,cubs,b,SS,4,G2,\n");
  ASSERT_EQ(run.status, 0) << run.err;
  // The two CUBS lines of G1 add up, 2 + 1, which makes the score 3-3. The game ids go out in the
  // last column.
  EXPECT_EQ(report({"schedule"}).out,
            "DATE,GAME,AWAY,HOME,AWAY_R,HOME_R,STATUS,GROUP,GAME_ID\r\n"
            "5/1/93,1,BEARS,CUBS,3,3,played,,G1\r\n"
            "5/2/93,1,BEARS,CUBS,0,4,played,,G2\r\n");
  // With --replace a game id seen again is the same game, its score the new lines'.
  run = import({"--replace", "-"}, header + "5/2/93,bears,a,SS,5,G2,\n5/2/93,cubs,b,SS,4,G2,\n");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(report({"schedule"}).out.find("5/2/93,1,BEARS,CUBS,5,4,played,,G2\r\n"), std::string::npos);
  const auto before = import_test::league_bytes(".");
  run = import({"--replace", "-"}, header + "5/3/93,bears,a,SS,1,G3,\n5/3/93,cubs,b,SS,1,G3,\n"
                                            "5/3/93,dogs,c,SS,1,G3,\n5/4/93,bears,a,SS,1,G4,\n"
                                            "5/5/93,bears,a,SS,1,G5,H\n5/5/93,cubs,a,SS,1,G5,Y\n"
                                            "5/6/93,bears,a,SS,1,G6,\n5/7/93,cubs,a,SS,1,G6,\n");
  EXPECT_EQ(run.status, 1);
  for (const char* expected : {
           "standard input:4: column GAME_ID: the game G3 already has two teams, BEARS and CUBS",
           "standard input:5: column GAME_ID: the game G4 has lines of one team only (BEARS)",
           "standard input:6: column GAME_ID: the HOME fields of the game G5 put both teams, or neither, at home",
           "standard input:9: column DATE: the game G6 is dated 5/6/93 by its first line",
       })
    EXPECT_NE(run.err.find(expected), std::string::npos) << expected << "\n" << run.err;
  EXPECT_EQ(import_test::league_bytes("."), before);
}

TEST(GameIdLines, TheGamesColumnsOfTheLinesGoOutWithThemAndComeBack) {
  ScratchDir dir;
  const std::string lines = "DATE,TEAM,NAME,POS,R,GAME_ID\n5/1/93,bears,a,SS,2,G1\n5/1/93,cubs,b,SS,3,G1\n";
  // The lines have no HOME column, so CUBS, the second team of G1, become the home side; the
  // export below says so with 0 for BEARS and 1 for CUBS.
  ASSERT_EQ(import({"-"}, lines).status, 0);
  const Outcome games = report({"games", "--format", "csv"});
  ASSERT_EQ(games.status, 0) << games.err;
  EXPECT_NE(games.out.find(",R,SF,ER,IPOUTS,PSO,PBB,GAME_ID,HOME\r\n"), std::string::npos) << games.out;
  EXPECT_NE(games.out.find("5/1/93,BEARS,A,SS,0,0,0,0,0,0,0,0,2,0,0,0,0,0,G1,0\r\n"), std::string::npos) << games.out;
  EXPECT_NE(games.out.find("5/1/93,CUBS,B,SS,0,0,0,0,0,0,0,0,3,0,0,0,0,0,G1,1\r\n"), std::string::npos) << games.out;
  const std::string file = read_file(dir.file("games.txt"));
  ScratchDir other;
  ASSERT_EQ(import({"-"}, games.out).status, 0);
  // The exported lines alone rebuild the same games file, without a schedule, because the game id
  // and the home side travel in their last two columns.
  EXPECT_EQ(read_file(other.file("games.txt")), file);
}

}  // namespace
}  // namespace dugout

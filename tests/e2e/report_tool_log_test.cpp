// dugout-report player and dates on the small league: a player's line of
// every game with his averages to each date, and a team's games with the
// totals of each, in every format.
#include <gtest/gtest.h>

#include "e2e/report_tool_fixture.h"

namespace dugout {

namespace {

using report_tool::report;

// The empty subclass gives these tests a suite name of their own, while each one still starts from
// the set-up of SmallLeagueTest.
class ReportToolLog : public report_tool::SmallLeagueTest {};

// The name is typed in lower case and must still find GANT. AVE is a running figure, not that of
// the one game: 2 for 4 gives 0.500, and 1 for 3 the next day makes 3 for 7, so 0.429 and not
// 0.333. The last date therefore agrees with the Season line.
TEST_F(ReportToolLog, AGameLogAsTextHasAveToEachDateAndTheSeasonLine) {
  const auto run = report({"player", "gant"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            " Game Log Hitting of GANT for BRAVES\n"
            "\n"
            " Date      Pos Hits ABs  RBIs HRs  SOs  BBs  2Bs  3Bs  RSs  SFs  AVE\n"
            " 4/5/93    |LF|   2|   4|   1|   0|   1|   0|   1|   0|   1|   0|0.500|\n"
            " 4/6/93    |LF|   1|   3|   2|   1|   0|   1|   0|   0|   1|   0|0.429|\n"
            " Season    |LF|   3|   7|   3|   1|   1|   1|   1|   0|   2|   0|0.429|\n");
}

TEST_F(ReportToolLog, APitchersLogHasItsPitchingLinesToo) {
  const auto run = report({"player", "MADDUX", "BRAVES"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Matches the pitching section alone, wherever it stands in the output. ERA is earned runs per
  // nine innings: 2 * 9 / 6.0 = 3.000.
  EXPECT_NE(run.out.find(" Game Log Pitching of MADDUX for BRAVES\n\n"
                         " Date      Pos ERs  IPs  SOs  BBs  ERA\n"
                         " 4/5/93    | P|   2| 6.0|   5|   1| 3.000|\n"
                         " Season    | P|   2| 6.0|   5|   1| 3.000|\n"),
            std::string::npos)
      << run.out;
}

TEST_F(ReportToolLog, AGameLogAsCsvAndJson) {
  NEEDS_PROGRAM("jq", "jq");
  const auto csv = report({"player", "GANT", "-f", "csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  // Lines end in CR LF. The season row leaves the Game column empty and puts the word Season where
  // a date would stand, so a reader of the rows must not take every Date for a day.
  EXPECT_EQ(csv.out,
            "Team,Game,Date,Name,Position,Hits,At bats,Runs batted in,Home runs,Strike-outs,Walks,Doubles,Triples,"
            "Runs scored,Sacrifice flies,Batting average to date\r\n"
            "BRAVES,1,4/5/93,GANT,LF,2,4,1,0,1,0,1,0,1,0,0.500\r\n"
            "BRAVES,2,4/6/93,GANT,LF,1,3,2,1,0,1,0,0,1,0,0.429\r\n"
            "BRAVES,,Season,GANT,LF,3,7,3,1,1,1,1,0,2,0,0.429\r\n");
  const auto json = report({"player", "GLAVINE", "-f", "json"});
  ASSERT_EQ(json.status, 0) << json.err;
  // tostring comes before @tsv because @tsv writes a null as an empty field; this way a missing
  // average shows as the word null. The game number is 2 although it is his first entry, so it
  // counts the team's games and not his own.
  const auto parsed = report_tool::jq(
      "[.report, .logs[0].team, .logs[0].pitcher, .logs[0].games[0].game, .logs[0].games[0].date, "
      ".logs[0].games[0].innings_pitched, .logs[0].games[0].outs_pitched, .logs[0].games[0].batting_average_to_date, "
      ".logs[0].games[0].earned_run_average_to_date, .logs[0].season.pitching_strike_outs] | map(tostring) | @tsv",
      json.out);
  ASSERT_EQ(parsed.status, 0) << parsed.err << json.out;
  // No at bats: no AVE to date.
  EXPECT_EQ(parsed.out, "player\tBRAVES\ttrue\t2\t4/6/93\t3.0\t9\tnull\t0\t2\n");
}

TEST_F(ReportToolLog, APlayerPageAsHtmlStandsAlone) {
  const auto run = report({"player", "GANT", "-f", "html"});
  ASSERT_EQ(run.status, 0) << run.err;
  // rfind with position 0 can match only at the very start, so nothing may come before the
  // doctype.
  EXPECT_EQ(run.out.rfind("<!DOCTYPE html>", 0), 0u);
  EXPECT_NE(run.out.find("<style>"), std::string::npos);
  EXPECT_EQ(run.out.find("<link"), std::string::npos);
  EXPECT_EQ(run.out.find("href="), std::string::npos);  // no links out of a page alone
  EXPECT_NE(run.out.find("<tr><th scope=\"row\" data-v=\"2\">4/6/93</th><td class=\"text\">LF</td><td>1</td>"),
            std::string::npos)
      << run.out;
}

// Without a team the message speaks of the whole league; with one it names that team, even though
// GANT does have lines for BRAVES.
TEST_F(ReportToolLog, ANameWithoutLinesIsAFailureInPlainWords) {
  const auto none = report({"player", "RUTH"});
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "dugout-report: no player \"RUTH\" in the league\n");
  const auto elsewhere = report({"player", "GANT", "CUBS"});
  EXPECT_EQ(elsewhere.status, 1);
  EXPECT_EQ(elsewhere.err, "dugout-report: no player \"GANT\" in the games of team \"CUBS\"\n");
}

TEST_F(ReportToolLog, ATeamsDatesWithThePlayersAndTotalsOfEach) {
  NEEDS_PROGRAM("python3", "python3");
  NEEDS_PROGRAM("jq", "jq");
  const auto text = report({"dates", "braves"});
  ASSERT_EQ(text.status, 0) << text.err;
  // Averages here belong to each date alone, unlike the player's log: the second game is 4 for 7,
  // 0.571, where a running figure would be 7 for 14, 0.500.
  EXPECT_EQ(text.out,
            " Game Dates of BRAVES\n"
            "\n"
            " Game Date       Players Hits ABs  RBIs HRs  RSs  AVE   ERs  IPs  ERA\n"
            "    1 4/5/93           3|   3|   7|   1|   0|   1|0.429|   2| 6.0| 3.000|\n"
            "    2 4/6/93           3|   4|   7|   2|   1|   3|0.571|   0| 3.0| 0.000|\n");
  const auto csv = report({"dates", "BRAVES", "-f", "csv"});
  const auto rows = report_tool::python_csv(csv.out);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0][3], "Players");
  // The CSV gives the innings twice, as 3.0 and as 9 outs, and the ERA with two decimals where the
  // text has three.
  EXPECT_EQ(rows[2], (std::vector<std::string>{"BRAVES", "2", "4/6/93", "3", "4", "7", "2", "1", "1", "1", "1", "1",
                                               "3", "0", "0.571", "0", "3.0", "9", "2", "0", "0.00"}));
  const auto json = report({"dates", "CUBS", "-f", "json"});
  EXPECT_EQ(report_tool::jq("[.team, (.games | length), .games[0].earned_run_average] | map(tostring) | @tsv", json.out).out,
            "CUBS\t1\t3.86\n");
}

// A make-up game typed after later ones is stored after them; the tools
// list it on its day, with the sums to each date in that order. A date
// that reads as no day (only a damaged file holds one) leaves the stored order.
TEST(ReportToolCalendar, GamesComeInCalendarOrderWhereEveryDateReadsAsADay) {
  ScratchDir dir;
  namespace lf = league_files;
  // Sets only hits and at bats; the other counts come out as 0 in the rows expected below.
  const auto gant = [](float h, float ab) { return report_tool::hitter("GANT", "LF", {h, ab}); };
  lf::write_index(dir.file("index.sta"), {"BRAVES"});
  // The stored order is neither that of the calendar nor that of the text, in which 5/10/93 would
  // come before 5/9/93. The last record also falls in an earlier year, so month and day alone
  // can't sort it first.
  lf::write_team_file(dir.file("team00.sta"),
                      {lf::make_record("5/9/93", {gant(1, 4)}), lf::make_record("5/10/93", {gant(2, 4)}),
                       lf::make_record("05/07/93", {gant(0, 2)}), lf::make_record("12/31/92", {gant(1, 1)})});
  const auto log = report({"player", "gant", "-f", "csv"});
  ASSERT_EQ(log.status, 0) << log.err;
  // Both the game numbers and the running average follow the calendar: 1 for 1, 1 for 3, 2 for 7,
  // then 4 for 11, which is 0.364. The date keeps its stored spelling, 05/07/93 with its zeros.
  EXPECT_NE(log.out.find("BRAVES,1,12/31/92,GANT,LF,1,1,0,0,0,0,0,0,0,0,1.000\r\n"
                         "BRAVES,2,05/07/93,GANT,LF,0,2,0,0,0,0,0,0,0,0,0.333\r\n"
                         "BRAVES,3,5/9/93,GANT,LF,1,4,0,0,0,0,0,0,0,0,0.286\r\n"
                         "BRAVES,4,5/10/93,GANT,LF,2,4,0,0,0,0,0,0,0,0,0.364\r\n"),
            std::string::npos)
      << log.out;
  const auto dates = report({"dates", "braves"});
  ASSERT_EQ(dates.status, 0) << dates.err;
  EXPECT_NE(dates.out.find("    1 12/31/92 "), std::string::npos) << dates.out;
  EXPECT_LT(dates.out.find("05/07/93"), dates.out.find("5/9/93")) << dates.out;
  EXPECT_LT(dates.out.find("5/9/93"), dates.out.find("5/10/93")) << dates.out;

  // One unreadable date turns off the sorting for all of the team's games, not just its own:
  // 5/9/93, stored first, becomes game 1 again, and the appended record is game 5.
  lf::append_records(dir.file("team00.sta"), {lf::make_record("??", {gant(0, 1)})});
  const auto stored = report({"dates", "braves"});
  ASSERT_EQ(stored.status, 0) << stored.err;
  EXPECT_NE(stored.out.find("    1 5/9/93 "), std::string::npos) << stored.out;
  EXPECT_NE(stored.out.find("    5 ??"), std::string::npos) << stored.out;
}

}  // namespace

}  // namespace dugout

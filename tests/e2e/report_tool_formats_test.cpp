// dugout-report on a small league, every format against output written out
// here, CSV read back by python3's csv module and JSON by jq.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "e2e/report_tool_fixture.h"
#include "support/external_program.h"

namespace dugout {

namespace {

using report_tool::report;

// Runs `dugout-report` as a child process on the two-team small league and compares its answers
// with output written out by hand. SetUp of the base class writes a fresh league for each test, so
// a test may delete or extend files before its run. Most report tests compare the text first and
// then let an independent CSV or JSON reader take it apart, which catches output that looks right
// but does not parse. The figures follow from the counts in write_small_league, so changing a
// player there changes the expectations here. Later tests cover usage errors, failures to read or
// write, and running while the folder is locked.
class ReportToolFormats : public report_tool::SmallLeagueTest {};

// The team is asked for in lower case and still found. Players stand in the order they first
// appear, game 1 before game 2, and their games are added up: GANT is 2 for 4 and 1 for 3, so 3
// for 7 and 0.429. Totals are worked out from the sums, not from the averages: 7 hits in 14 at
// bats are 0.500, and 2 earned runs in 9 innings give 2.000. Pitchers are in the hitting list too,
// with zeros.
TEST_F(ReportToolFormats, SeasonAsTextIsTheScreensRowsWithTotals) {
  const auto run = report({"season", "braves"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out,
            " Team Roster Hitting    for BRAVES         Totals\n"
            "\n"
            " Name      Pos Hits ABs  RBIs HRs  SOs  BBs  2Bs  3Bs  RSs  SFs  AVE\n"
            " GANT      |LF|   3|   7|   3|   1|   1|   1|   1|   0|   2|   0|0.429|\n"
            " MADDUX    | P|   0|   0|   0|   0|   0|   0|   0|   0|   0|   0|0.000|\n"
            " NIXON     |CF|   1|   3|   0|   0|   0|   1|   0|   0|   0|   1|0.333|\n"
            " BLAUSER   |SS|   3|   4|   0|   0|   1|   0|   1|   1|   2|   0|0.750|\n"
            " GLAVINE   | P|   0|   0|   0|   0|   0|   0|   0|   0|   0|   0|0.000|\n"
            " Totals       |   7|  14|   3|   1|   2|   2|   2|   1|   4|   1|0.500|\n"
            "\n"
            " Team Roster Pitching   for BRAVES         Totals\n"
            "\n"
            " Name      Pos ERs  IPs  SOs  BBs  ERA\n"
            " MADDUX    | P|   2|   6|   5|   1| 3.000|\n"
            " GLAVINE   | P|   0|   3|   2|   0| 0.000|\n"
            " Totals       |   2|   9|   7|   1| 2.000|\n");
}

// The option leaves out the hitting list altogether. MORGAN's 3 earned runs in 7 innings are 3 * 9
// / 7 = 3.857, and as the one pitcher he equals the totals. The blanks after the date are part of
// the title line.
TEST_F(ReportToolFormats, BoxScoreAsTextShowsTheDate) {
  const auto run = report({"box", "CUBS", "4/5/93", "--pitching"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            " Team Roster Pitching   for CUBS           Date 4/5/93    \n"
            "\n"
            " Name      Pos ERs  IPs  SOs  BBs  ERA\n"
            " MORGAN    | P|   3|   7|   4|   2| 3.857|\n"
            " Totals       |   3|   7|   4|   2| 3.857|\n");
}

// This layout has a Team column and no Totals row, and a row without a hit is still listed.
TEST_F(ReportToolFormats, LeagueLeadersAsTextInTheLeagueLayout) {
  const auto run = report({"leaders", "--stat", "hits"});
  ASSERT_EQ(run.status, 0) << run.err;
  // GANT and BLAUSER tie on 3 hits: the leader order gives the place to the
  // candidate scanned last, so the CUBS merge puts GANT first.
  EXPECT_EQ(run.out,
            " League Leaders Hitting  by Hits\n"
            "\n"
            "  Name       Team     Pos HitsABs RBIsHRs SOs BBs 2Bs 3Bs RSs SFs AVE\n"
            " GANT       BRAVES    |LF|  3|  7|  3|  1|  1|  1|  1|  0|  2|  0|0.429|\n"
            " BLAUSER    BRAVES    |SS|  3|  4|  0|  0|  1|  0|  1|  1|  2|  0|0.750|\n"
            " GRACE      CUBS      |1B|  2|  5|  1|  0|  0|  0|  0|  0|  1|  0|0.400|\n"
            " NIXON      BRAVES    |CF|  1|  3|  0|  0|  0|  1|  0|  0|  0|  1|0.333|\n"
            " MADDUX     BRAVES    | P|  0|  0|  0|  0|  0|  0|  0|  0|  0|  0|0.000|\n"
            " MORGAN     CUBS      | P|  0|  0|  0|  0|  0|  0|  0|  0|  0|  0|0.000|\n"
            " GLAVINE    BRAVES    | P|  0|  0|  0|  0|  0|  0|  0|  0|  0|  0|0.000|\n");
}

// The rows that do not qualify are left out before the merge; the title
// says the stat and the rule. BRAVES and CUBS have 2 and 1 stored dates.
TEST_F(ReportToolFormats, LeadersThatQualify) {
  // `names` holds the players in the order they must be listed, not just who is in the list.
  struct Case {
    std::vector<std::string> args;
    const char* title;
    std::vector<std::string> names;
  };
  // A limit is met by equality: GRACE has exactly 5 at bats for --min-ab 5, and GLAVINE exactly 3
  // innings for --min-ip 3. The qualifying mark depends on the team's games, so BRAVES hitters
  // need 6.2 and GRACE 3.1; BLAUSER leads in average but has only 4 plate appearances. ERA lists
  // run from low to high: 0.00, 3.00, 3.857.
  const std::vector<Case> cases = {
      {{"leaders", "--stat", "ave"}, " League Leaders Hitting  by AVE",
       {"BLAUSER", "GANT", "GRACE", "NIXON", "MADDUX", "MORGAN", "GLAVINE"}},
      {{"leaders", "--stat", "ave", "--min-ab", "5"}, " League Leaders Hitting  by AVE, at least 5 at bats",
       {"GANT", "GRACE"}},
      // 3.1 a game: GANT 7 + 1 + 0 of 6.2, NIXON 3 + 1 + 1 of 6.2, GRACE 5 of 3.1.
      {{"leaders", "--stat", "ave", "--qualified"},
       " League Leaders Hitting  by AVE, at least 3.1 plate appearances (AB + BB + SF) a team game", {"GANT", "GRACE"}},
      {{"leaders", "--stat", "era", "--qualified"},
       " League Leaders Pitching  by ERA, at least 1 inning pitched a team game", {"GLAVINE", "MADDUX", "MORGAN"}},
      {{"leaders", "--stat", "era", "--min-ip", "4"}, " League Leaders Pitching  by ERA, at least 4 innings pitched",
       {"MADDUX", "MORGAN"}},
      // Innings as the lists show them: 3.1 is 10 outs, over GLAVINE's 9.
      {{"leaders", "--stat", "era", "--min-ip", "3.1"}, " League Leaders Pitching  by ERA, at least 3.1 innings pitched",
       {"MADDUX", "MORGAN"}},
      {{"leaders", "--stat", "era", "--min-ip", "3"}, " League Leaders Pitching  by ERA, at least 3 innings pitched",
       {"GLAVINE", "MADDUX", "MORGAN"}},
      {{"leaders", "BRAVES", "--stat", "era", "--min-ip", "4"},
       " Team Roster Pitching   for BRAVES         Totals  by ERA, at least 4 innings pitched", {"MADDUX"}},
  };
  for (const Case& c : cases) {
    const auto run = report(c.args);
    ASSERT_EQ(run.status, 0) << run.err;
    // The title is the whole first line, so a missing or added rule text fails here.
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), c.title);
    std::vector<std::string> names;
    // Starts at the line below the column heads, found by the word Name in them.
    std::size_t at = run.out.find('\n', run.out.find("Name")) + 1;
    // A team list ends at its Totals row; the league list has none and runs to the end of the
    // output.
    for (; at < run.out.size() && run.out.compare(at, 8, " Totals ") != 0; at = run.out.find('\n', at) + 1)
      names.push_back(run.out.substr(at + 1, run.out.find(' ', at + 1) - at - 1));
    EXPECT_EQ(names, c.names) << run.out;
  }
}

// Hitting and pitching share one row per player here, and there is no totals row, so the file can
// be summed without counting anything twice.
TEST_F(ReportToolFormats, SeasonAsCsvWithEveryColumnAndTheWorkedOutFigures) {
  NEEDS_PROGRAM("python3", "python3");
  // The format option stands before the command here, while other tests put it last; both places
  // must work.
  const auto run = report({"--format", "csv", "season", "BRAVES"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Team,Name,Position,Hits,At bats,Runs batted in,Home runs,Strike-outs,Walks,Doubles,Triples,Runs scored,"
            "Sacrifice flies,Batting average,Earned runs,Innings pitched,IPOUTS,Strike-outs pitched,Walks allowed,"
            "Earned run average,Slugging,On base without hit by pitch,On base plus slugging,"
            "Strike-outs per nine innings,Walks per nine innings\r\n"
            // Counts whole, averages to three places, ERA and per-nine figures
            // to two, innings in baseball notation with their outs beside
            // them, and no AVE without at bats or ERA without innings.
            "BRAVES,GANT,LF,3,7,3,1,1,1,1,0,2,0,0.429,0,0.0,0,0,0,,1.000,0.500,1.500,,\r\n"
            "BRAVES,MADDUX,P,0,0,0,0,0,0,0,0,0,0,,2,6.0,18,5,1,3.00,,,,7.50,1.50\r\n"
            "BRAVES,NIXON,CF,1,3,0,0,0,1,0,0,0,1,0.333,0,0.0,0,0,0,,0.333,0.400,0.733,,\r\n"
            "BRAVES,BLAUSER,SS,3,4,0,0,1,0,1,1,2,0,0.750,0,0.0,0,0,0,,1.500,0.750,2.250,,\r\n"
            "BRAVES,GLAVINE,P,0,0,0,0,0,0,0,0,0,0,,0,3.0,9,2,0,0.00,,,,6.00,0.00\r\n");

  const auto rows = report_tool::python_csv(run.out);
  ASSERT_EQ(rows.size(), 6u);
  // An empty figure still keeps its commas, so a pitcher's row is as wide as a hitter's and the
  // indexes below hold for both.
  for (const auto& row : rows) EXPECT_EQ(row.size(), 25u);
  // Numbers as a spreadsheet reads them: GANT 3 for 7 with a home run and a double.
  EXPECT_EQ(rows[1][1], "GANT");
  EXPECT_DOUBLE_EQ(std::stod(rows[1][3]), 3.0);
  EXPECT_DOUBLE_EQ(std::stod(rows[1][4]), 7.0);
  // The tolerance is half a unit of the third place, the most that rounding to three places can
  // take away.
  EXPECT_NEAR(std::stod(rows[1][13]), 3.0 / 7.0, 5e-4);
  // Total bases over at bats: 3 hits, 1 more for the double, none for triples and 3 more for the
  // home run are 7, over 7 at bats.
  EXPECT_NEAR(std::stod(rows[1][20]), (3 + 1 + 0 + 3 * 1) / 7.0, 5e-4);  // slugging
  // Hits and walks over at bats, walks and sacrifice flies: 4 / 8 = 0.500.
  EXPECT_NEAR(std::stod(rows[1][21]), (3 + 1) / (7.0 + 1 + 0), 5e-4);    // on base
  // MADDUX: no at bats, so no slugging, on-base or OPS; 5 strike-outs in 6 innings (18 outs).
  EXPECT_EQ(rows[2][16], "18");
  // No at bats means no divisor. The field must be empty, since a 0 would read as a real figure.
  EXPECT_EQ(rows[2][20], "");
  EXPECT_EQ(rows[2][21], "");
  EXPECT_EQ(rows[2][22], "");
  // These figures have two places, so the tolerance is ten times wider than for the averages.
  EXPECT_NEAR(std::stod(rows[2][23]), 5 * 9 / 6.0, 5e-3);
  EXPECT_NEAR(std::stod(rows[2][24]), 1 * 9 / 6.0, 5e-3);
}

// Asking for a pitching stat selects the pitching list and its columns, so no hitter appears. The
// Team field comes from each row, as BRAVES and CUBS are mixed. MORGAN's ERA is 3.86 here and
// 3.857 in the text report, because CSV rounds to two places.
TEST_F(ReportToolFormats, LeadersAsCsvTakeTheListsColumnsAndEachRowsTeam) {
  NEEDS_PROGRAM("python3", "python3");
  const auto run = report({"leaders", "--stat", "era", "-f", "csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Team,Name,Position,Earned runs,Innings pitched,IPOUTS,Strike-outs pitched,Walks allowed,Earned run average,"
            "Strike-outs per nine innings,Walks per nine innings\r\n"
            "BRAVES,GLAVINE,P,0,3.0,9,2,0,0.00,6.00,0.00\r\n"
            "BRAVES,MADDUX,P,2,6.0,18,5,1,3.00,7.50,1.50\r\n"
            "CUBS,MORGAN,P,3,7.0,21,4,2,3.86,5.14,2.57\r\n");
  const auto rows = report_tool::python_csv(run.out);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_NEAR(std::stod(rows[3][8]), 3 * 9 / 7.0, 5e-3);
}

// The whole document is compared, so the order of keys and the line breaks count as well. Totals
// carry the earned run average but no figures per nine innings.
TEST_F(ReportToolFormats, BoxScoreAsJsonParsesWithItsNumbers) {
  NEEDS_PROGRAM("jq", "jq");
  const auto run = report({"-f", "json", "box", "BRAVES", "4/5/93", "--pitching"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "{\"report\": \"box\",\n"
            " \"team\": \"BRAVES\",\n"
            " \"date\": \"4/5/93\",\n"
            " \"lists\": [\n"
            "  {\"list\": \"pitching\", \"layout\": \"team\",\n"
            "   \"players\": [\n"
            "    {\"name\": \"MADDUX\", \"position\": \"P\", \"earned_runs\": 2, \"innings_pitched\": \"6.0\", "
            "\"outs_pitched\": 18, \"pitching_strike_outs\": 5, \"pitching_walks\": 1, \"earned_run_average\": 3.00, "
            "\"strike_outs_per_nine\": 7.50, \"walks_per_nine\": 1.50}\n"
            "   ],\n"
            "   \"totals\": {\"earned_runs\": 2, \"innings_pitched\": \"6.0\", \"outs_pitched\": 18, "
            "\"pitching_strike_outs\": 5, \"pitching_walks\": 1, \"earned_run_average\": 3.00}}\n"
            " ]}\n");
  // The notation is a text, the outs a number.
  const auto parsed = report_tool::jq(".lists[0].players[0] | [.name, .earned_runs, .innings_pitched, "
                                      "(.innings_pitched | type), .outs_pitched, (.outs_pitched | type), "
                                      ".earned_run_average] | @tsv",
                                      run.out);
  // A status other than 0 here means that jq could not take the document, which makes the
  // comparison below pointless.
  ASSERT_EQ(parsed.status, 0) << parsed.err;
  // The average written as 3.00 comes back as the number 3, while "6.0" stays as it is because it
  // is a string.
  EXPECT_EQ(parsed.out, "MADDUX\t2\t6.0\tstring\t18\tnumber\t3\n");
}

// MADDUX has no at bats, so his slugging is null, which @tsv prints as nothing: hence the two tabs
// in a row after 14. The pitching totals add MADDUX and GLAVINE: 6 and 3 innings are 9.0, and 18
// and 9 outs are 27.
TEST_F(ReportToolFormats, SeasonAsJsonHasNullWhereAFigureHasNoDivisor) {
  NEEDS_PROGRAM("jq", "jq");
  const auto run = report({"-f", "json", "season", "BRAVES"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto parsed = report_tool::jq(
      "[.report, .team, (.left_out | length), (.lists | length), .lists[0].totals.hits, .lists[0].totals.at_bats, "
      "(.lists[0].players[] | select(.name == \"MADDUX\") | .slugging), .lists[1].totals.innings_pitched, "
      ".lists[1].totals.outs_pitched, (.lists[0].players[0].hits | type)] | @tsv",
      run.out);
  ASSERT_EQ(parsed.status, 0) << parsed.err;
  EXPECT_EQ(parsed.out, "season\tBRAVES\t0\t2\t7\t14\t\t9.0\t27\tnumber\n");
}

// Menu keys start at 1 and columns at 0, so key 7 is reported as column 6. Among equals the player
// scanned last comes first: BLAUSER and GANT have one double each, and BLAUSER stands later in the
// season list. The three without a double follow by the same rule, as GLAVINE, NIXON, MADDUX.
TEST_F(ReportToolFormats, TeamLeadersAsJsonFollowTheLeaderOrder) {
  NEEDS_PROGRAM("jq", "jq");
  const auto run = report({"leaders", "braves", "--stat", "7", "-f", "json"});  // key 7: 2Bs
  ASSERT_EQ(run.status, 0) << run.err;
  const auto parsed =
      report_tool::jq("[.report, .sorted_by.column, .sorted_by.label, (.lists[0].players | map(.name) | join(\" \"))] | @tsv",
                      run.out);
  ASSERT_EQ(parsed.status, 0) << parsed.err;
  EXPECT_EQ(parsed.out, "team leaders\t6\t2Bs\tBLAUSER GANT GLAVINE NIXON MADDUX\n");
}

// CSV and JSON also give the stray bytes, a column the text table does not have. With whole files
// they are 0.
TEST_F(ReportToolFormats, TeamsInEveryTableFormat) {
  NEEDS_PROGRAM("jq", "jq");
  const auto text = report({"teams"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out,
            "Slot Team       File        Games\n"
            "   0 BRAVES     team00.sta      2\n"
            "   1 CUBS       team01.sta      1\n");
  const auto csv = report({"teams", "-f", "csv"});
  EXPECT_EQ(csv.out, "Slot,Team,File,Games,Stray bytes\r\n0,BRAVES,team00.sta,2,0\r\n1,CUBS,team01.sta,1,0\r\n");
  const auto json = report({"teams", "-f", "json"});
  EXPECT_EQ(json.out,
            "{\"report\": \"teams\",\n \"teams\": [\n"
            "  {\"slot\": 0, \"name\": \"BRAVES\", \"file\": \"team00.sta\", \"games\": 2, \"stray_bytes\": 0},\n"
            "  {\"slot\": 1, \"name\": \"CUBS\", \"file\": \"team01.sta\", \"games\": 1, \"stray_bytes\": 0}\n"
            " ]}\n");
  EXPECT_EQ(report_tool::jq(".teams[1].games", json.out).out, "1\n");
}

TEST_F(ReportToolFormats, SeasonAsHtmlIsOnePageWithTheTables) {
  const auto run = report({"season", "BRAVES", "--format", "html"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string& page = run.out;
  // Searching backwards from position 0 can match at the very start and nowhere else, so this asks
  // whether the page begins with the text.
  EXPECT_EQ(page.rfind("<!DOCTYPE html>\n<html lang=\"en\">", 0), 0u);
  EXPECT_NE(page.find("<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"), std::string::npos);
  EXPECT_NE(page.find("@media print"), std::string::npos);
  EXPECT_NE(page.find("<caption>BRAVES &#8212; Hitting, season totals</caption>"), std::string::npos);
  // The cells have no team, which the caption names, and end with slugging, on base and their sum.
  EXPECT_NE(page.find("<tr><td class=\"text\">GANT</td><td class=\"text\">LF</td><td>3</td><td>7</td><td>3</td>"
                      "<td>1</td><td>1</td><td>1</td><td>1</td><td>0</td><td>2</td><td>0</td><td>0.429</td>"
                      "<td>1.000</td><td>0.500</td><td>1.500</td></tr>"),
            std::string::npos);
  // Innings are in baseball notation without the outs that CSV sets beside them.
  EXPECT_NE(page.find("<tr><td class=\"text\">MADDUX</td><td class=\"text\">P</td><td>2</td><td>6.0</td><td>5</td>"
                      "<td>1</td><td>3.00</td><td>7.50</td><td>1.50</td></tr>"),
            std::string::npos);
  // Self-contained: nothing is fetched from elsewhere.
  EXPECT_EQ(page.find("<script"), std::string::npos);
  // Covers images and frames as well as scripts, since each of them would name its source this
  // way.
  EXPECT_EQ(page.find("src="), std::string::npos);
  EXPECT_EQ(page.find("<link"), std::string::npos);
}

// `message` may be any part of the error text, so a case can pin just the words that matter to it.
struct UsageCase {
  std::vector<std::string> args;
  int status;
  const char* message;  // a piece of standard error
};

// Takes the fixture along with the parameter, so every case runs in a folder with a sound league
// and fails for the reason it is meant to test.
class ReportToolUsage : public ReportToolFormats, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(ReportToolUsage, FailsWithItsStatusAndAPlainMessage) {
  const auto run = report(GetParam().args);
  EXPECT_EQ(run.status, GetParam().status);
  // A failing run must leave standard output empty, so that a caller who redirects it does not
  // take an error for a report.
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find(GetParam().message), std::string::npos) << run.err;
}

// Status 2 is for a command line that makes no sense, status 1 for a proper one that this league
// or folder cannot answer. Dates are matched as written, so 04/05/93 does not find 4/5/93. Innings
// take thirds after the point, so 3.5 is refused. The escape byte in an unknown option comes back
// spelled out as \x1B, never raw.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReportToolUsage,
    ::testing::Values(
        UsageCase{{}, 2, "dugout-report: no command given\nTry 'dugout-report --help'.\n"},
        UsageCase{{"scores"}, 2, "unknown command 'scores'"},
        UsageCase{{"season"}, 2, "'season' takes one team"},
        UsageCase{{"box", "BRAVES"}, 2, "'box' takes a team and a date"},
        UsageCase{{"leaders"}, 2, "'leaders' needs --stat STAT"},
        UsageCase{{"leaders", "--stat", "era", "--hitting"}, 2, "'era' is a pitching stat"},
        UsageCase{{"leaders", "--stat", "6", "--pitching"}, 2, "the pitching stat menu offers no '6'"},
        UsageCase{{"leaders", "--stat", "0"}, 2, "the hitting stat menu offers no '0'"},
        UsageCase{{"season", "BRAVES", "-f", "xml"}, 2, "unknown format 'xml'"},
        UsageCase{{"leaders", "--stat", "era", "--min-ab", "10"}, 2, "--min-ab is for a hitting list"},
        UsageCase{{"leaders", "--stat", "hr", "--min-ip", "10"}, 2, "--min-ip is for a pitching list"},
        UsageCase{{"leaders", "--stat", "hr", "--min-ab", "-1"}, 2, "takes a number of at least 0, not '-1'"},
        UsageCase{{"leaders", "--stat", "hr", "--min-ab", "5", "--qualified"}, 2, "exclude each other"},
        UsageCase{{"leaders", "--stat", "era", "--min-ip", "3.5"}, 2,
                  "--min-ip takes innings, whole or in baseball notation (50.2 is 50 2/3), not '3.5'"},
        UsageCase{{"season", "BRAVES", "--qualified"}, 2, "only for 'leaders'"},
        UsageCase{{"site"}, 2, "'site' takes the folder to write the site into"},
        UsageCase{{"site", "out", "-f", "csv"}, 2, "'site' writes web pages"},
        UsageCase{{"player"}, 2, "'player' takes a player's name"},
        UsageCase{{"dates", "BRAVES", "-f", "html"}, 2, "'dates' has no html format"},
        UsageCase{{"teams", "-f", "html"}, 2, "'teams' has no html format"},
        UsageCase{{"season", "BRAVES", "--hitting", "--pitching"}, 2, "exclude each other"},
        UsageCase{{"season", "--bogus", "BRAVES"}, 2, "unknown option '--bogus'"},
        UsageCase{{"season", "--x\x1b[2J", "BRAVES"}, 2, "unknown option '--x\\x1B[2J'"},
        UsageCase{{"season", "METS"}, 1, "dugout-report: no team \"METS\" in the league (its teams: BRAVES, CUBS)\n"},
        UsageCase{{"box", "BRAVES", "04/05/93"}, 1,
                  "dugout-report: team \"BRAVES\" has no game dated \"04/05/93\" (its dates: 4/5/93, 4/6/93)\n"},
        UsageCase{{"-C", "/nonexistent/league", "teams"}, 1,
                  "dugout-report: cannot open the league folder \"/nonexistent/league\": No such file or directory\n"}));

// With its own 4/5/93 and the eight added dates CUBS has 9 games. The message names the five dates
// closest to 5/10/93, which are 5/4 to 5/8, and gives the total, so a long season does not flood
// the terminal.
TEST_F(ReportToolFormats, ABoxOfADateTheTeamLacksNamesItsNearestDatesNotASeasonOfThem) {
  std::vector<league_files::Record> more;
  for (int day = 1; day <= 8; ++day) more.push_back(league_files::make_record("5/" + std::to_string(day) + "/93"));
  // Appended behind the game already there, which is why the total is 9 and not 8.
  league_files::append_records("team01.sta", more);
  const auto run = report({"box", "CUBS", "5/10/93"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "dugout-report: team \"CUBS\" has no game dated \"5/10/93\" (its nearest dates: 5/4/93, 5/5/93, "
                     "5/6/93, 5/7/93, 5/8/93, of 9)\n");
}

TEST_F(ReportToolFormats, HelpAndVersionAnswerWithStatusZero) {
  const auto help = report({"--help"});
  EXPECT_EQ(help.status, 0);
  // Just the usage line is pinned, so the help text below it can change without touching this
  // test.
  EXPECT_EQ(help.out.rfind("Usage: dugout-report [OPTIONS] COMMAND [ARGUMENTS]\n", 0), 0u);
  const auto version = report({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out.rfind("dugout-report ", 0), 0u);
}

TEST_F(ReportToolFormats, AMissingTeamFileIsAFailureInPlainWords) {
  // The index still lists CUBS, so the name is found and the failure comes from reading the file.
  // The assertion makes sure the file was there to remove.
  ASSERT_EQ(::unlink("team01.sta"), 0);
  const auto run = report({"season", "CUBS"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "dugout-report: cannot read team01.sta (team \"CUBS\"): No such file or directory\n");
}

TEST_F(ReportToolFormats, AFolderWithoutAnIndexIsNoLeague) {
  // The team files stay, which shows that they do not make a league by themselves.
  ASSERT_EQ(::unlink("index.sta"), 0);
  const auto run = report({"teams"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "dugout-report: cannot read index.sta: No such file or directory\n");
}

// A report that could not be written whole must not end as if it had been.
TEST_F(ReportToolFormats, AFullOutputIsAFailure) {
  // Every write to /dev/full fails as on a full disk. The shell is needed for the redirection and
  // gets the program's path as $0, which spares quoting it. With exec the program replaces the
  // shell, so the status is its own.
  const auto run = report_tool::run_program({"/bin/sh", "-c", "exec \"$0\" season BRAVES > /dev/full", report_tool::binary()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "dugout-report: cannot write the report to standard output\n");
}

TEST_F(ReportToolFormats, TheFolderOptionReadsAnotherFolder) {
  // Taken before the second scratch folder becomes the working one, so the path has to hold from
  // there too.
  const std::string folder = dir_.path();
  // Has no league in it, so a run that ignored -C would find no index and fail.
  ScratchDir elsewhere;
  const auto run = report({"-C", folder, "teams", "-f", "csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Slot,Team,File,Games,Stray bytes\r\n0,BRAVES,team00.sta,2,0\r\n1,CUBS,team01.sta,1,0\r\n");
}

// Every command in every format leaves every file byte for byte as it was,
// makes none, and works while the interactive program holds its lock.
TEST_F(ReportToolFormats, ChangesNothingAndNeedsNoLock) {
  const int folder = ::open(".", O_RDONLY | O_DIRECTORY);
  ASSERT_GE(folder, 0);
  // Held by this process for all the runs below. A child that tried to lock the folder through its
  // own descriptor would be refused or wait. LOCK_NB makes the test fail at once, not hang, if the
  // lock is already taken.
  ASSERT_EQ(::flock(folder, LOCK_EX | LOCK_NB), 0);
  const auto before = report_tool::folder_bytes(dir_.path());
  const std::vector<std::vector<std::string>> commands = {
      {"box", "BRAVES", "4/6/93"}, {"season", "CUBS"}, {"leaders", "--stat", "hr"}, {"leaders", "BRAVES", "--stat", "era"}};
  for (const char* format : {"text", "csv", "json", "html"}) {
    // Copied on purpose: the format is added to the copy, and the command has to be clean again
    // for the next format.
    for (auto args : commands) {
      args.insert(args.end(), {"--format", format});
      const auto run = report(args);
      EXPECT_EQ(run.status, 0) << format << ": " << run.err;
    }
  }
  // Run outside the loop because `teams` has no html format and would end with a usage error
  // there.
  EXPECT_EQ(report({"teams"}).status, 0);
  EXPECT_EQ(report({"check"}).status, 0);
  // One comparison after all the runs is enough, since any change or new file along the way would
  // still be there.
  EXPECT_EQ(report_tool::folder_bytes(dir_.path()), before);
  ::close(folder);
}

}  // namespace

}  // namespace dugout

// dugout-import refuses a bad input whole: each bad line is named with its
// file, line and column in plain words, all of them at once, and the
// league's folder stays byte for byte as it was.
#include <gtest/gtest.h>

#include "e2e/import_fixture.h"

namespace dugout {
namespace {

using import_test::import;
using import_test::kHeader;
using import_test::line;

// Runs the real import on a small league and checks its exit status, its two output streams and
// the folder's bytes. The input files are written into that folder before the snapshot is taken,
// so they stand on both sides of the comparison. Bad lines and unreadable files end with status 1,
// usage errors with 2. Since a refusal leaves the league as it was, the cases of a table run one
// after another in one folder without setting it up again.
class ImportInputs : public report_tool::SmallLeagueTest {};

// 48 players of one game, and a 49th.
std::string crowded_game() {
  std::string text = kHeader;
  for (int p = 1; p <= 49; ++p) text += line("5/1/93", "BRAVES", "P" + std::to_string(p), "C");
  return text;
}

// 18 new teams beside the league's 2: the 19th new one would be a 21st team.
std::string twenty_one_teams() {
  std::string text = kHeader;
  for (int t = 1; t <= 19; ++t) text += line("5/1/93", "T" + std::to_string(t), "A", "C");
  return text;
}

TEST_F(ImportInputs, EachBadInputIsNamedAndNothingChanges) {
  struct Case {
    const char* what;
    std::string input;
    // A part of standard error that must occur; other text may stand around it.
    std::string message;
  };
  const std::string h = kHeader;
  const Case cases[] = {
      {"a line shorter than the header", h + line("5/1/93", "BRAVES", "A", "C") + "5/1/93,BRAVES,B,C,1,3.5\n",
       "in.csv:3: the line has 6 fields, the header 18"},
      {"a count that is no whole number",
       "DATE,TEAM,NAME,POS,H,AB\n5/1/93,BRAVES,A,C,1,4\n5/1/93,BRAVES,B,C,1,3.5\n",
       "in.csv:3: column AB: '3.5' is not a whole number from 0 to 9999"},
      {"a negative count", "DATE,TEAM,NAME,POS,H\n5/1/93,BRAVES,A,C,-1\n", "in.csv:2: column H: '-1' is not a whole number"},
      {"a name too long", h + line("5/1/93", "BRAVES", "ABCDEFGHIJ", "C"),
       "in.csv:2: column NAME: the player 'ABCDEFGHIJ' is longer than the 9 characters a player name holds"},
      {"a team name too long", h + line("5/1/93", "BRAVESTEAM", "A", "C"),
       "in.csv:2: column TEAM: the team 'BRAVESTEAM' is longer than the 9 characters a team name holds"},
      {"a bad date", h + line("4/31/93", "BRAVES", "A", "C") + line("2/3/1949", "BRAVES", "A", "C"),
       "in.csv:3: column DATE: '2/3/1949' is no game date"},
      {"a 21st team", twenty_one_teams(),
       "in.csv:20: team T19 would be a new team, and the league already holds 20 teams, as many as it can"},
      {"a 49th player of a game", crowded_game(),
       "in.csv:50: column NAME: the game of BRAVES on 5/1/93 would get a 49th player; a game holds 48"},
      {"a broken quote", h + "\"5/1/93,BRAVES,A,C\n" + line("5/2/93", "BRAVES", "A", "C"),
       "in.csv:2: column DATE: a quoted field is not closed"},
      {"a letter code page 437 lacks", h + line("5/1/93", "BRAVES", "\xC5\x81UK", "C"),
       "in.csv:2: column NAME: the player holds '\xC5\x81' (U+0141), a character the screen's character set (code "
       "page 437) does not have"},
      {"a missing player column", "DATE,TEAM,POS\n5/1/93,BRAVES,C\n", "in.csv:1: the header has no NAME column"},
      {"an empty input", "", "in.csv:1: the input is empty"},
      {"a stored game", h + line("5/1/93", "CUBS", "A", "C") + line("4/5/93", "BRAVES", "GANT", "LF"),
       "in.csv:3: team BRAVES already holds a game dated 4/5/93 (--add adds these lines to it, --replace puts them "
       "in its place)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write_file("in.csv", c.input);
    // Taken after in.csv is written; taken earlier, the new input would itself count as a change.
    const auto before = import_test::league_bytes(".");
    const import_test::Run run = import({"in.csv"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // The search starts at "found" so that it fits both "1 problem found" and a plural count.
    EXPECT_NE(run.err.find("found; nothing was changed\n"), std::string::npos) << run.err;
    EXPECT_EQ(import_test::league_bytes("."), before);
  }
}

TEST_F(ImportInputs, EveryBadLineOfEveryInputIsNamedAtOnce) {
  write_file("one.csv", std::string(kHeader) + line("5/1/93", "BRAVES", "A", "C") + line("5/1/93", "BRAVES", "", "C") +
                            line("5/1/93", "BRAVES", "B", "C") + line("55/1/93", "BRAVES", "C", "C"));
  // Lower-case column names are taken, and the message still says SO. The lines end in CR LF; the
  // message quotes 'x' without the carriage return.
  write_file("two.csv", "date,team,name,pos,so\r\n5/2/93,CUBS,X,P,x\r\n");
  const auto before = import_test::league_bytes(".");
  const import_test::Run run = import({"one.csv", "two.csv"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "one.csv:3: column NAME: no player is given\n"
            "one.csv:5: column DATE: '55/1/93' is no game date (month 1-12 / day 1-31 / year, each of 1 or 2 "
            "characters, kept as written: 4/5/93; or a year of four digits, 5/4/2024, or 2024-05-04)\n"
            "two.csv:2: column SO: 'x' is not a whole number from 0 to 9999\n"
            "dugout-import: 3 problems found; nothing was changed\n");
  EXPECT_EQ(import_test::league_bytes("."), before);
  // The escape byte in the file name must come out as the four characters \x1B. The missing pos
  // column draws no message of its own: one problem is counted, the empty name.
  write_file("x\x1b[2J.csv", "date,team,name\r\n5/2/93,CUBS,\r\n");
  EXPECT_EQ(import({"x\x1b[2J.csv"}).err,
            "x\\x1B[2J.csv:2: column NAME: no player is given\n"
            "dugout-import: 1 problem found; nothing was changed\n");
}

TEST_F(ImportInputs, UsageAndUnreadableInputs) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* words;
  };
  // Status 2 means the command line itself is wrong, status 1 that a named file or folder cannot
  // be used. A directory can be opened but not read on Linux, hence "cannot read" for "." and
  // "cannot open" for the missing file.
  const Case cases[] = {
      {{}, 2, "no input given"},
      {{"--add", "--replace", "in.csv"}, 2, "--add and --replace exclude each other"},
      {{"--bogus", "in.csv"}, 2, "unknown option '--bogus'"},
      {{"--x\x1b[2J", "in.csv"}, 2, "unknown option '--x\\x1B[2J'"},
      {{"-C"}, 2, "the option -C needs a folder"},
      {{"nosuch.csv"}, 1, "cannot open nosuch.csv: No such file or directory; nothing was changed"},
      {{"."}, 1, "cannot read .: Is a directory; nothing was changed"},
      {{"-C", "nosuch", "in.csv"}, 1, "cannot open the league folder nosuch"},
      // A file name is shown, never sent to the terminal as a control.
      {{"no\x1b[2Jsuch.csv"}, 1, "cannot open no\\x1B[2Jsuch.csv: No such file or directory"},
      {{"-C", "no\x1b]0;x\asuch", "in.csv"}, 1, "cannot open the league folder no\\x1B]0;x\\x07such"},
  };
  // A sound input, so that the cases naming in.csv can fail for their options or folder alone.
  write_file("in.csv", std::string(kHeader) + line("5/1/93", "BRAVES", "A", "C"));
  const auto before = import_test::league_bytes(".");
  for (const Case& c : cases) {
    const import_test::Run run = import(c.args);
    EXPECT_EQ(run.status, c.status) << c.words;
    EXPECT_NE(run.err.find(c.words), std::string::npos) << run.err;
  }
  EXPECT_EQ(import_test::league_bytes("."), before);
  const import_test::Run help = import({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("Usage: dugout-import [OPTIONS] FILE..."), std::string::npos);
}

}  // namespace
}  // namespace dugout

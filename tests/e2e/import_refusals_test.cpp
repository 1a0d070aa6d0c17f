// dugout-import tried as an unlucky user and an attacker would: each input
// or folder it must refuse is refused before anything changes, a failure
// after the first change is undone, and each message names the file, the
// cause and what became of the league. The folder is compared byte for
// byte before and after every refusal.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include "e2e/import_fixture.h"

namespace dugout {
namespace {

namespace lf = league_files;
using import_test::import;
using import_test::kHeader;
using import_test::line;

// Sets up a damaged folder or an extreme input, runs the import and compares its message and the
// folder's bytes. Most refusals go through expect_refused, which needs a snapshot taken after the
// damage and the input are in place: the damage must survive the refusal too. Between the refusals
// stand tests of inputs that are just acceptable, which keep the limits from being drawn too
// tight. Runs that need a device, an environment setting or a redirected output go through
// shell(), and failures in the middle of the changes are injected with strace.
class ImportRefusals : public report_tool::SmallLeagueTest {
 protected:
  // The run must fail, say `message`, and leave every byte of the folder.
  void expect_refused(const import_test::Run& run, const std::map<std::string, std::string>& before,
                      const std::string& message) {
    // These are EXPECT checks, so a failing case of a table does not keep the later ones from
    // running.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(message), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("nothing was changed\n"), std::string::npos) << run.err;
    EXPECT_EQ(import_test::league_bytes("."), before);
  }
};

// `count` lines of GANT for BRAVES on `date`, each with `value` in column `column`.
std::string repeated_lines(const char* column, const std::string& date, int count, int value) {
  // The header has five columns, the last one chosen by the caller. Tests that append a line of
  // their own to the result must keep to that layout.
  std::string text = std::string("DATE,TEAM,NAME,POS,") + column + "\n";
  for (int n = 0; n < count; ++n) text += date + ",BRAVES,GANT,LF," + std::to_string(value) + "\n";
  return text;
}

TEST_F(ImportRefusals, EachRefusalNamesTheFileAndWhatItHoldsAndChangesNothing) {
  struct Case {
    const char* what;
    // Does its damage when called, not when the table is built, so each case starts from a
    // restored league.
    std::function<void()> arrange;
    std::vector<std::string> args;
    std::string input;
    std::string message;
  };
  const std::string lions = std::string(kHeader) + line("5/2/93", "BRAVES", "GANT", "LF") + line("5/2/93", "LIONS", "A", "C");
  // The GAME_ID column is what brings games.txt into play; the inputs without it are not refused
  // for that file.
  const std::string by_id = "DATE,TEAM,NAME,POS,GAME_ID\n5/2/93,BRAVES,GANT,LF,G1\n5/2/93,LIONS,A,C,G1\n";
  const std::string one_game = lf::encode_record(lf::make_record("7/4/93", {report_tool::hitter("OLD", "C", {1, 1})}));
  // Without an index no slot has a name, so even BRAVES counts as new and would land on its own
  // old games. Cut to 15 of its 300 bytes, a twentieth for one of 20 slots, the index still names
  // BRAVES, and LIONS would land on the CUBS file. For the sums, 1678 * 9999 = 16778322 passes
  // 2^24 = 16777216. The --add case misses by one: 1677 * 9999 + 8892 = 16777215, and GANT's
  // stored 2 hits make 16777217. Innings of 6.2 are 6 * 3 + 2 = 20 outs, not 19.
  const Case cases[] = {
      {"a folder where a damaged end is to be kept",
       [] {
         write_file("team00.sta", read_file("team00.sta") + "JUNK");
         std::filesystem::create_directory("team00.bad");
       },
       {"in.csv"}, lions,
       "team00.bad, where the bytes after the last whole game of team00.sta are to be kept, is not a file; nothing "
       "was changed"},
      {"the index removed", [] { std::remove("index.sta"); }, {"in.csv"}, lions,
       "in.csv:2: team BRAVES would be a new team in team00.sta, but team00.sta holds 2 games (dated 4/5/93, 4/6/93) "
       "and index.sta is missing; they are not given to BRAVES"},
      {"the index cut short", [] { write_file("index.sta", read_file("index.sta").substr(0, 15)); }, {"in.csv"}, lions,
       "in.csv:3: team LIONS would be a new team in team01.sta, but team01.sta holds 1 game (dated 4/5/93) and "
       "index.sta is cut short (15 bytes of 300)"},
      {"a leftover file in a free slot", [&] { write_file("team02.sta", one_game + one_game + one_game + one_game); },
       {"in.csv"}, lions,
       "team LIONS would be a new team in team02.sta, but team02.sta holds 4 games (dated 7/4/93, 7/4/93, 7/4/93, "
       "...) and index.sta gives the slot no team"},
      {"stray bytes alone in a free slot", [] { write_file("team02.sta", "xyz"); }, {"in.csv"}, lions,
       "team02.sta holds 3 bytes that are no whole game"},
      {"a folder in a free slot", [] { std::filesystem::create_directory("team02.sta"); }, {"in.csv"}, lions,
       "team02.sta is no file but a folder or a device"},
      {"a sum past what a stored value holds", [] {}, {"in.csv"}, repeated_lines("H", "5/2/93", 1678, 9999),
       "in.csv:2: column H: the lines of player GANT of team BRAVES on 5/2/93 add up to 16778322, more than a stored "
       "value holds exactly (16777216)"},
      {"outs past what a stored value holds in thirds", [] {}, {"in.csv"},
       repeated_lines("IPOUTS", "5/2/93", 1678, 9999),
       "column IPOUTS: the lines of player GANT of team BRAVES on 5/2/93 add up to 16778322, more than a stored value "
       "holds exactly (16777216 outs, in exact thirds)"},
      {"lines added to a stored value past it", [] {}, {"--add", "in.csv"},
       repeated_lines("H", "4/5/93", 1677, 9999) + "4/5/93,BRAVES,GANT,LF,8892\n",
       "the lines of player GANT of team BRAVES on 4/5/93 add up to 16777217 with the stored game"},
      {"a damaged games.txt, for lines that name their game", [] { write_file("games.txt", "junk\n"); }, {"in.csv"},
       by_id, "dugout-import: games.txt line 1: "},
      // The league's games are read beside the check of the teams, and told
      // only of teams that the league can take.
      {"a damaged games.txt behind a team the league cannot take",
       [] {
         write_file("games.txt", "junk\n");
         write_file("team02.sta", "xyz");
       },
       {"in.csv"}, by_id, "team02.sta holds 3 bytes that are no whole game"},
      {"a header alone", [] {}, {"in.csv"}, kHeader, "in.csv:1: the input holds a header line and no game line after it"},
      {"IP and IPOUTS disagreeing", [] {}, {"in.csv"}, "DATE,TEAM,NAME,POS,IP,IPOUTS\n5/2/93,BRAVES,A,P,6.2,19\n",
       "in.csv:2: column IP: '6.2' innings are 20 outs, and column IPOUTS gives 19: give one of them, or both alike"},
      {"junk IP beside IPOUTS", [] {}, {"in.csv"}, "DATE,TEAM,NAME,POS,IP,IPOUTS\n5/2/93,BRAVES,A,P,junk,\n",
       "in.csv:2: column IP: 'junk' is not innings pitched"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts the league files back, since cases cut, extend or remove them.
    report_tool::write_small_league();
    std::filesystem::remove_all("team00.bad");
    // An earlier case may have left a file or a folder under this name; remove_all takes either,
    // and does not mind when there is nothing.
    std::filesystem::remove_all("team02.sta");
    std::filesystem::remove_all("games.txt");
    // Comes after the restoring, because some arrangements read the intact file and write it back
    // changed.
    c.arrange();
    write_file("in.csv", c.input);
    // Taken with the damage in place, so a refusal that repaired or tidied anything would fail
    // too.
    const auto before = import_test::league_bytes(".");
    expect_refused(import(c.args), before, c.message);
  }
}

TEST_F(ImportRefusals, TheLargestSumAStoredValueHoldsExactlyIsStored) {
  // 16777216 = 1677 * 9999 + 8893: 2^24, held exactly, as is every whole number below it.
  const import_test::Run run = import({"-"}, repeated_lines("H", "5/2/93", 1677, 9999) + "5/2/93,BRAVES,GANT,LF,8893\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto records = lf::read_team_file("team00.sta");
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[2].rows[0].stats[0], 16777216.0f);
}

TEST_F(ImportRefusals, ValuesInIpOrIpoutsCountAndAgreeingBothAreTaken) {
  // An empty field counts as not given, so the other column decides: 6.2 innings are 20 outs, and
  // 7 outs are 7/3 innings. The third line gives both, and 3 innings equal 9 outs.
  const import_test::Run run = import(
      {"-"}, "DATE,TEAM,NAME,POS,IP,IPOUTS\n5/2/93,BRAVES,A,P,6.2,\n5/2/93,BRAVES,B,P,,7\n5/2/93,BRAVES,C,P,3,9\n");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto records = lf::read_team_file("team00.sta");
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[2].rows[0].stats[12], static_cast<float>(20.0 / 3.0)) << "IP with IPOUTS empty";
  EXPECT_EQ(records[2].rows[1].stats[12], static_cast<float>(7.0 / 3.0)) << "IPOUTS with IP empty";
  EXPECT_EQ(records[2].rows[2].stats[12], 3.0f) << "both, agreeing";
}

TEST_F(ImportRefusals, LinesEndedByACarriageReturnAloneAreLines) {
  // If a lone carriage return did not end a line, the whole input would be one long header without
  // a game line.
  const import_test::Run run = import({"-"}, "DATE,TEAM,NAME,POS,H,AB\r5/2/93,BRAVES,A,C,1,4\r5/2/93,BRAVES,B,C,2,3\r");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("stored 2 lines"), std::string::npos) << run.out;
  const auto records = lf::read_team_file("team00.sta");
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[2].rows[1].name, "B");
  EXPECT_EQ(records[2].rows[1].stats[0], 2.0f);
}

// Run through the shell, for what a pipe cannot show.
import_test::Run shell(const std::string& script, const std::vector<std::string>& args = {}) {
  // The argument after the script becomes $0, so scripts start the import with exec "$0" and need
  // no quoting of its path; `args` would follow as $1 and on.
  std::vector<std::string> argv = {"/bin/sh", "-c", script, import_test::binary()};
  argv.insert(argv.end(), args.begin(), args.end());
  return report_tool::run_program(argv);
}

TEST_F(ImportRefusals, UnboundedInputsAreCutShortAndTheirMessagesStaySmall) {
  struct Case {
    const char* what;
    std::string script;  // $0 is the import
    std::string message;
    std::size_t most_bytes;  // of standard error
  };
  // The three files aim at different limits. Ten million letters exceed the 65536 bytes of a line;
  // 2000 letters fit in a line but exceed the 1024 bytes of a field; the 200000 short lines break
  // neither and test how many messages are printed.
  std::string long_name = std::string(kHeader) + line("5/2/93", "BRAVES", std::string(10'000'000, 'N'), "C");
  write_file("long.csv", long_name);
  std::string bad_lines = "DATE,TEAM,NAME,POS,H\n";
  for (int n = 0; n < 200'000; ++n) bad_lines += "5/2/93,BRAVES,A,C,x\n";
  write_file("bad.csv", bad_lines);
  const std::string short_name = std::string(kHeader) + line("5/2/93", "BRAVES", std::string(2000, 'N'), "C");
  write_file("field.csv", short_name);
  const Case cases[] = {
      {"an endless input", "exec \"$0\" /dev/zero",
       "/dev/zero:1: the line is longer than 65536 bytes, which no file of game lines holds; nothing after it is read",
       400},
      {"a name of 10 MB", "exec \"$0\" long.csv", "the line is longer than 65536 bytes", 400},
      {"a field of 2000 bytes", "exec \"$0\" field.csv",
       "field.csv:2: column NAME: the field is longer than 1024 bytes, which no field of a game line holds", 400},
      {"200000 bad lines", "exec \"$0\" bad.csv", "\n... and 199900 more\ndugout-import: 200000 problems found", 10000},
  };
  const auto before = import_test::league_bytes(".");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const import_test::Run run = shell(c.script);
    EXPECT_EQ(run.status, 1);
    // Shows just the start of standard error, so that a broken limit does not flood the test's own
    // output.
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err.substr(0, 2000);
    EXPECT_LE(run.err.size(), c.most_bytes);
    EXPECT_EQ(import_test::league_bytes("."), before);
  }
  // A long bad field is quoted by its start alone.
  write_file("count.csv", "DATE,TEAM,NAME,POS,H\n5/2/93,BRAVES,A,C," + std::string(1000, '7') + "x\n");
  EXPECT_NE(import({"count.csv"}).err.find("column H: '777777777777777777777777'... (1001 bytes) is not a whole number"),
            std::string::npos);
}

TEST_F(ImportRefusals, OutputThatCannotBeWrittenIsAFailureThatSaysWhatBecameOfTheLeague) {
  write_file("in.csv", std::string(kHeader) + line("5/2/93", "BRAVES", "A", "C"));
  const auto before = import_test::league_bytes(".");
  // Every write to /dev/full fails for want of space. The dry run goes first because the second
  // run does change the league.
  const import_test::Run dry = shell("exec \"$0\" --dry-run in.csv > /dev/full");
  EXPECT_EQ(dry.status, 1);
  EXPECT_EQ(dry.err, "dugout-import: cannot write to standard output: No space left on device; nothing was changed\n");
  EXPECT_EQ(import_test::league_bytes("."), before);
  // The status is 1 although the game is stored, so the message alone tells the two failures
  // apart. Running the same input again without a mode option would meet a stored game.
  const import_test::Run stored = shell("exec \"$0\" in.csv > /dev/full");
  EXPECT_EQ(stored.status, 1);
  EXPECT_EQ(stored.err,
            "dugout-import: cannot write to standard output: No space left on device; the lines were stored all the "
            "same\n");
  // The two games of the small league and the new one.
  EXPECT_EQ(lf::read_team_file("team00.sta").size(), 3u);
}

TEST_F(ImportRefusals, ATemporaryFolderThatCannotBeUsedIsNamedWithItsCause) {
  // More lines than the import keeps in memory for one team.
  std::string lines = kHeader;
  // All lines name one player of one game, so it is the number of lines, not of rows, that sends
  // the import to a temporary file.
  for (int n = 0; n < 5000; ++n) lines += line("5/2/93", "BRAVES", "A", "C");
  write_file("in.csv", lines);
  const auto before = import_test::league_bytes(".");
  const import_test::Run run = shell("TMPDIR=./no/such exec \"$0\" in.csv");
  expect_refused(run, before,
                 "dugout-import: cannot make the import's temporary file in ./no/such (TMPDIR): No such file or "
                 "directory; nothing was changed\n");
}

// A failure after the league has begun to change, made by strace: the
// rename of the index (the first change after the new team's file) or of
// the first team file fails, and everything done before it is undone.
TEST_F(ImportRefusals, AFailureAfterTheFirstChangeIsUndone) {
  NEEDS_PROGRAM("strace", "strace");
  struct Case {
    const char* rename;  // which rename fails
    const char* message;
  };
  // In the first case the files of the two new teams must be taken away again. In the second the
  // new index is already in place and must go back as well.
  const Case cases[] = {
      {"1", "cannot rename index.sta.tmp to index.sta: Input/output error; what the import had changed is undone, the "
            "league is as it was\n"},
      {"2", "cannot rename team00.sta.tmp to team00.sta: Input/output error; what the import had changed is undone, "
            "the league is as it was\n"},
  };
  write_file("in.csv", std::string(kHeader) + line("5/2/93", "BRAVES", "A", "C") + line("5/2/93", "LIONS", "B", "C") +
                              line("5/2/93", "TIGERS", "C", "C"));
  const auto before = import_test::league_bytes(".");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rename);
    // strace writes its trace to /dev/null and stays quiet, so standard error holds the import's
    // words alone and can be compared whole. The numbered rename fails with EIO without being
    // carried out, and later ones go through, including any that the undoing makes. The filter
    // names the rename system call: an import that renamed through another call would not be hit,
    // and the test would fail on the status.
    const import_test::Run run = report_tool::run_program(
        {program_on_path("strace"), "-f", "-qq", "-E", traced_sanitizer_options(), "-o", "/dev/null", "-e",
         "trace=rename",
         std::string("-e") + "inject=rename:error=EIO:when=" + c.rename, import_test::binary(), "in.csv"});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, std::string("dugout-import: ") + c.message);
    // The second case starts from what the first left, so a faulty undo in one case can also show
    // in the next.
    EXPECT_EQ(import_test::league_bytes("."), before);
  }
}

}  // namespace
}  // namespace dugout

// `dugout-report check` (and the reports) on hostile files: every damage is
// named in plain words, no control byte of a file reaches the output, and
// not one byte of the folder changes.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "e2e/report_tool_fixture.h"
#include "support/external_program.h"

namespace dugout {

namespace {

using league_files::make_record;
using league_files::player;
using report_tool::report;

// Plants faults in a league folder, runs `dugout-report` on it as a child process, and compares
// exit status, output and error text with what the damage calls for. SetUp builds one damaged
// league that the first tests share. The later ones open a second scratch folder and write the
// small sound league there, so that the planted faults do not mix with what they measure. Folder
// contents are compared before and after some of the runs, because reporting must leave the files
// as they were.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// A name field of 15 bytes without a NUL.
std::string unended(const std::string& text) { return text.substr(0, 15); }

class ReportToolCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string index;
    // Slots are counted from 0 in the order of these appends, so moving a line changes the slot
    // numbers and teamNN.sta names in the expected findings.
    index += league_files::name_field("BRAVES");
    index += league_files::name_field("RED\x1b[31mSOX");  // an escape sequence in a team name
    index += league_files::name_field("");                 // a free slot ...
    index += league_files::name_field("CUBS");             // ... before a team
    index += league_files::name_field("BRAVES");           // a name held twice
    index += unended("ABCDEFGHIJKLMNO");                   // no NUL
    // Pads with NULs to 20 fields of 15 bytes, so slots 6 to 19 read as free.
    index.resize(300, '\0');
    write_file("index.sta", index);

    // One fault to a row, so a finding can be told by its row number. MADDUX has his infinity at
    // index 15, the ERA, after 1 earned run in 0 innings.
    league_files::Record game = make_record(
        "4/5/93", {player("CAF\x82", "P", {1, 2}),                 // e-acute of code page 437: a note only
                   player("BAD\aBELL", "C", {1, 4}),               // a control byte
                   player("GANT", "LF", {kNaN, 4}),                 // Hits not a number
                   player("MADDUX", "P", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 3, 0, kInfinity})});
    league_files::Record second = make_record("4/6/93", {player("GANT", "LF", {1, 3})});
    std::string team = league_files::encode_records({game, second});
    // Row 4 of the second game: a name without a NUL, after the empty row 1.
    const std::size_t row4 = league_files::kRecordSize + 15 + 4 * league_files::kRowSize;
    // Swaps 15 bytes for 15, so the file keeps its length and the game boundaries stay in place. A
    // shorter text would shift every byte behind it.
    team.replace(row4, 15, unended("LONGNAMEWITHOUT"));
    team += std::string(100, 'x');  // a game cut short
    write_file("team00.sta", team);
    // An empty file still exists, so slot 1 gets no line about a missing file, unlike slots 3 and
    // 4.
    write_file("team01.sta", "");
    write_file("team07.sta", std::string(league_files::kRecordSize, '\0'));  // a free slot's file
    write_file("notes.txt", "not the league's");
    write_file("tempd.sta", "");
  }
  // Being a member, the scratch folder exists before SetUp writes its files by relative name.
  ScratchDir dir_;
};

TEST_F(ReportToolCheck, NamesEveryDamageAndChangesNothing) {
  const auto before = report_tool::folder_bytes(dir_.path());
  const auto run = report({"check"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "");
  // Escape and bell show as their code page 437 glyphs (U+2190, U+2022).
  const std::vector<std::string> expected = {
      "index.sta: slot 1: the team name \"RED\u2190[31mSOX\" holds control bytes (0x1B)\n",
      "index.sta: slot 3 holds \"CUBS\" after the free slot 2: the program stops at the first free slot and never "
      "reaches this team\n",
      "index.sta: slot 4 holds \"BRAVES\" like slot 0: the program only ever uses slot 0 for it\n",
      "index.sta: slot 5: the team name \"ABCDEFGHIJKLMN\" has no end mark (NUL) in its 15 bytes, so only its first "
      "14 are read\n",
      "team00.sta: warning: game 1 (date \"4/5/93\"), row 0 \"CAF\u00e9\": the name holds bytes above 127 (code page 437 "
      "letters)\n",
      "team00.sta: game 1 (date \"4/5/93\"), row 1 \"BAD\u2022BELL\": the name holds control bytes (0x07)\n",
      "team00.sta: game 1 (date \"4/5/93\"), row 2 \"GANT\": Hits (column 0) is not a number (NaN)\n",
      "team00.sta: game 1 (date \"4/5/93\"), row 3 \"MADDUX\": ERA (column 15) is infinite\n",
      "team00.sta: game 2 (date \"4/6/93\"), row 4 \"LONGNAMEWITHOU\": the name has no end mark (NUL) in its 15 bytes, "
      "so only its first 14 are read\n",
      "team00.sta: game 2 (date \"4/6/93\"), row 4 \"LONGNAMEWITHOU\": a player after an empty row, where the "
      "program's rows end\n",
      "team00.sta: ends in 100 bytes that are not a whole game (after 2 whole games of 4715 bytes); the program uses "
      "only the whole games and keeps these bytes in team00.bad at its next save\n",
      "team03.sta: the data file of team \"CUBS\" is missing: every report of the team ends the program\n",
      "team04.sta: the data file of team \"BRAVES\" is missing: every report of the team ends the program\n",
      "team07.sta: holds 4715 bytes but slot 7 is free: no report reads it, and a new team in that slot would start "
      "over it\n",
      "notes.txt: warning: is not a file of the league\n",
  };
  // Each line is looked for by itself, so neither the order of the findings nor a further finding
  // fails the test.
  for (const std::string& line : expected) EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
  // The number of problems is left open here, while the warnings must be exactly two: the CAF\x82
  // name and notes.txt.
  EXPECT_NE(run.out.find(" problems found. 2 warnings.\n"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(run.out.find('\a'), std::string::npos);
  // The map is keyed by file name, so a file added or removed shows up as well as a changed byte.
  EXPECT_EQ(report_tool::folder_bytes(dir_.path()), before);
}

TEST_F(ReportToolCheck, JsonFindingsParse) {
  NEEDS_PROGRAM("jq", "jq");
  const auto run = report({"check", "-f", "json"});
  EXPECT_EQ(run.status, 1);
  // The 6 for team00.sta are the bell, the NaN, the infinite ERA, the name without a NUL, the
  // player after an empty row, and the cut end. The byte above 127 is a warning and so not among
  // them.
  const auto parsed = report_tool::jq(
      "[(.damage | length > 10), (.warnings | map(.file) | index(\"notes.txt\") != null), "
      "(.damage | map(select(.file == \"team00.sta\")) | length)] | @tsv",
      run.out);
  ASSERT_EQ(parsed.status, 0) << parsed.err << run.out;
  EXPECT_EQ(parsed.out, "true\ttrue\t6\n");
}

// A damaged file is still reported with status 0: the rows go to standard output and the stray
// bytes are mentioned on standard error.
TEST_F(ReportToolCheck, ReportsOfDamagedFilesShowEveryRowSafely) {
  NEEDS_PROGRAM("python3", "python3");
  NEEDS_PROGRAM("jq", "jq");
  const auto before = report_tool::folder_bytes(dir_.path());
  const auto text = report({"box", "BRAVES", "4/5/93"});
  ASSERT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.err,
            "dugout-report: warning: team00.sta (team \"BRAVES\") ends in 100 bytes that are not a whole game; only "
            "its 2 whole games are read (see dugout-report check)\n");
  EXPECT_EQ(text.out.find('\x1b'), std::string::npos);
  EXPECT_EQ(text.out.find('\a'), std::string::npos);
  // The name cell is 10 columns wide: 8 glyphs and 2 blanks. The bullet takes three bytes in
  // UTF-8, so padding by bytes would break the column.
  EXPECT_NE(text.out.find(" BAD\u2022BELL  | C|   1|   4|"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find(" GANT      |LF| nan|   4|"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find(" MADDUX    | P|   1|   0|   3|   0|   inf|"), std::string::npos) << text.out;

  const auto json = report({"box", "BRAVES", "4/5/93", "-f", "json"});
  ASSERT_EQ(json.status, 0) << json.err;
  // JSON has no NaN or infinity, so both come out as null. The tostring step spells that out,
  // since @tsv would turn null into an empty field.
  const auto parsed = report_tool::jq(
      "[(.lists[0].players[] | select(.name == \"GANT\") | .hits), (.lists[1].players[] | select(.name == "
      "\"MADDUX\") | .earned_run_average), .lists[0].players[0].name, .lists[0].players[1].name] | map(tostring) | @tsv",
      json.out);
  ASSERT_EQ(parsed.status, 0) << parsed.err << json.out;
  EXPECT_EQ(parsed.out, "null\tnull\tCAF\u00e9\tBAD\u2022BELL\n");

  const auto csv = report({"box", "BRAVES", "4/5/93", "-f", "csv"});
  const auto rows = report_tool::python_csv(csv.out);
  // The header and the four players of the game, which puts GANT, row 2 of the file, at index 3.
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[3][2], "GANT");  // Team, Date, Name, Position, Hits
  EXPECT_EQ(rows[3][4], "");  // NaN is no number

  // The season of the cut file: both whole games, the stray bytes left alone.
  const auto season = report({"season", "BRAVES", "-f", "csv", "--hitting"});
  ASSERT_EQ(season.status, 0) << season.err;
  // GANT played in both games but is one row. LONGNAMEWITHOU counts although empty rows stand
  // before it.
  EXPECT_EQ(report_tool::python_csv(season.out).size(), 6u);  // header, 4 players of game 1, LONGNAMEWITHOU
  EXPECT_EQ(report_tool::folder_bytes(dir_.path()), before);
}

TEST_F(ReportToolCheck, AnErrorNamingAHostileTeamShowsItsGlyphs) {
  // The empty file has to go first, or no folder of that name could be made.
  std::filesystem::remove("team01.sta");
  std::filesystem::create_directory("team01.sta");
  const auto run = report({"teams"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "dugout-report: cannot read team01.sta (team \"RED\u2190[31mSOX\"): it is not a plain file\n");
}

TEST_F(ReportToolCheck, ASoundLeagueHasNoDamage) {
  // Takes over as the working folder, so the damaged league from SetUp plays no part in this run.
  ScratchDir clean;
  report_tool::write_small_league();
  const auto run = report({"check"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "No damage found.\n");
}

// Warnings are told but are no damage, unless --strict makes them count.
TEST_F(ReportToolCheck, WarningsAloneExitZeroUnlessStrict) {
  ScratchDir warned;
  report_tool::write_small_league();
  // Five bytes, the number the warning below must give.
  write_file("team00.bad", "stray");
  write_file("notes.txt", "mine");
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* last_line;
  };
  for (const Case& c : {Case{{"check"}, 0, "No damage found. 2 warnings.\n"},
                        Case{{"check", "--strict"}, 1, "2 problems found. (--strict counts 2 warnings as damage.)\n"}}) {
    const auto run = report(c.args);
    EXPECT_EQ(run.status, c.status) << run.out;
    EXPECT_NE(run.out.find("team00.bad: warning: holds 5 bytes kept from a damaged end of team00.sta\n"),
              std::string::npos)
        << run.out;
    // Cuts out the last line: the search starts before the final newline and finds the one that
    // ends the line above. For "a\nb\n" that gives "b\n".
    EXPECT_EQ(run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1), c.last_line);
  }
  EXPECT_EQ(report({"check", "--strict", "-f", "json"}).status, 1);
  // Outside `check` the option is a usage error, hence 2 and not 1.
  EXPECT_EQ(report({"season", "BRAVES", "--strict"}).status, 2);
}

// The program never writes two games of one date, but reads such a file:
// what a save would then do is damage worth naming.
TEST_F(ReportToolCheck, TwoGamesOfOneDateAreDamage) {
  NEEDS_PROGRAM("python3", "python3");
  ScratchDir twice;
  report_tool::write_small_league();
  // The two games of 4/5/93 have another date between them, so comparing neighbours would not find
  // the pair.
  league_files::write_team_file(
      "team01.sta", {make_record("4/5/93", {report_tool::hitter("GRACE", "1B", {2, 5})}),
                     make_record("4/6/93", {report_tool::hitter("GRACE", "1B", {1, 4})}),
                     make_record("4/5/93", {report_tool::hitter("GRACE", "1B", {0, 3})})});
  const auto run = report({"check"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out,
            "team01.sta: game 3 (date \"4/5/93\") has the date of game 1: the box score of that date shows only this "
            "later game, and a save of that date writes the same page into both, so the lines of game 1 are lost\n"
            "1 problem found.\n");
  // As said: the box score shows the later game.
  const auto box = report({"box", "CUBS", "4/5/93", "--hitting", "-f", "csv"});
  // GRACE has 5 at bats in game 1 and 3 in game 3, so the 3 shows which game was read.
  EXPECT_EQ(report_tool::python_csv(box.out)[1][5], "3");  // Team, Date, Name, Position, Hits, At bats
}

TEST_F(ReportToolCheck, EveryCutLengthOfATeamFileIsNamed) {
  ScratchDir cut;
  report_tool::write_small_league();
  const std::string whole = read_file("team00.sta");
  // With games of 4715 bytes these are 1, 15, 4714, 4809 and 9429 bytes. None is a multiple of the
  // game size, which would leave no stray bytes to name.
  for (std::size_t length : {std::size_t{1}, std::size_t{15}, league_files::kRecordSize - 1,
                             league_files::kRecordSize + 94, whole.size() - 1}) {
    // Cut from the saved copy each time, so one length does not build on the last.
    write_file("team00.sta", whole.substr(0, length));
    const auto run = report({"check"});
    EXPECT_EQ(run.status, 1) << length;
    // For 4809 bytes this gives 94 stray bytes after 1 whole game.
    const std::string stray = std::to_string(length % league_files::kRecordSize);
    const std::string games = std::to_string(length / league_files::kRecordSize);
    EXPECT_NE(run.out.find("team00.sta: ends in " + stray + " bytes that are not a whole game (after " + games +
                           " whole games"),
              std::string::npos)
        << run.out;
  }
}

}  // namespace

}  // namespace dugout

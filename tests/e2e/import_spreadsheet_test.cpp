// What spreadsheets leave in a file, forgiven: blanks around fields, the
// case of letters past ASCII and of positions, semicolons or tabs between
// fields, empty rows, four-digit years and ISO dates, another text of a
// stored game's day, the screen's own column names. Each case says what is
// stored and what the summary or a warning says of it.
#include <gtest/gtest.h>

#include <functional>

#include "e2e/import_fixture.h"

namespace dugout {
namespace {

namespace lf = league_files;
using import_test::import;

// Adds nothing to the small league's fixture; it gives these tests a suite name of their own.
class ImportSpreadsheet : public report_tool::SmallLeagueTest {};

// The row of `player` in the game of `date` of the slot's file, or null.
const lf::Row* row_of(int slot, const std::string& date, const std::string& player) {
  // The records are static so that the returned pointer outlives the call. It holds only until the
  // next call, which reads a file into the same vector; a caller has to be done with one row
  // before asking for another.
  static std::vector<lf::Record> records;
  records = lf::read_team_file(lf::team_file_name(slot));
  for (const lf::Record& record : records)
    if (record.date == date)
      for (const lf::Row& row : record.rows)
        if (row.name == player) return &row;
  return nullptr;
}

// Each case starts from a newly written small league, imports one input and then checks three
// things: what is stored, a part of the summary, and the warnings. The import has to succeed in
// each of them, as these are inputs to be forgiven and not refused.
TEST_F(ImportSpreadsheet, EachLeftoverIsForgivenAndSaidSo) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    std::string input;
    std::function<void()> stored;  // checks what the league holds afterwards
    std::string out;               // in the summary
    std::string err;               // in the warnings ("" for none at all)
  };
  // Six columns are enough for most cases; the cases about separators, column names and game ids
  // write their own header.
  const std::string h = "DATE,TEAM,NAME,POS,H,AB\n";
  const Case cases[] = {
      {"blanks around the fields", {"in.csv"}, h + "5/2/93 , Braves ,  gant ,lf , 2 , 4 \n",
       [] {
         // BRAVES is the team of slot 0 in the small league. The blanks must be gone from the
         // date, the team and the name for this row to be found at all.
         const lf::Row* gant = row_of(0, "5/2/93", "GANT");
         ASSERT_NE(gant, nullptr);
         EXPECT_EQ(gant->position, "LF");
         EXPECT_EQ(gant->stats[0], 2.0f);
         // The small league fills slots 0 and 1, so a team taken for a new one, say "BRAVES" with
         // a blank left on it, would show up in slot 2.
         EXPECT_EQ(lf::parse_index(read_file("index.sta"))[2], "") << "no second team BRAVES";
       },
       "team BRAVES (team00.sta): 1 game (1 added), 1 line", ""},
      {"letters past ASCII in either case, one player", {"in.csv"},
       h + "5/2/93,BRAVES,Mu\xC3\xB1oz,ss,1,2\n5/2/93,BRAVES,MU\xC3\x91OZ,C,1,3\n5/2/93,BRAVES,MU\xC3\xB1OZ,C,1,0\n",
       [] {
         // The input spells the letter in UTF-8, small as C3 B1 and capital as C3 91. Both have to
         // end as the one byte A5, or the three lines would be two players.
         const lf::Row* munoz = row_of(0, "5/2/93", "MU\xA5OZ");
         ASSERT_NE(munoz, nullptr) << "stored as N WITH TILDE, code page 437's 0xA5";
         // The later lines say C, yet the position of the player's first line stays.
         EXPECT_EQ(munoz->position, "SS") << "the position upper-cased";
         // One hit from each of the three lines.
         EXPECT_EQ(munoz->stats[0], 3.0f) << "the three lines are one player's";
       },
       "1 game (1 added), 3 lines", ""},
      {"fields separated by semicolons", {"in.csv"}, "DATE;TEAM;NAME;POS;H;AB\n5/2/93;BRAVES;GANT;LF;1;4\n",
       [] { EXPECT_NE(row_of(0, "5/2/93", "GANT"), nullptr); }, "stored 1 line",
       "in.csv:1: warning: the fields are separated by semicolons, as the header line has them"},
      {"fields separated by tabs", {"in.csv"}, "DATE\tTEAM\tNAME\tPOS\tH\tAB\n5/2/93\tBRAVES\tGANT\tLF\t1\t4\n",
       [] { EXPECT_NE(row_of(0, "5/2/93", "GANT"), nullptr); }, "stored 1 line",
       "in.csv:1: warning: the fields are separated by tabs"},
      {"empty rows below the table", {"in.csv"}, h + "5/2/93,BRAVES,GANT,LF,1,4\n,,,,,\n , , ,,,\n  \n\n",
       [] { EXPECT_NE(row_of(0, "5/2/93", "GANT"), nullptr); }, "stored 1 line", ""},
      {"a four-digit year and an ISO date", {"in.csv"}, h + "5/2/1993,BRAVES,GANT,LF,1,4\n1993-05-02,BRAVES,LEMKE,2B,1,3\n",
       [] {
         // Both spellings of the year have to end as the same text, since row_of compares dates as
         // plain strings.
         EXPECT_NE(row_of(0, "5/2/93", "GANT"), nullptr) << "stored as the date dialog stores 5, 2, 93";
         EXPECT_NE(row_of(0, "5/2/93", "LEMKE"), nullptr) << "the same game";
       },
       "1 game (1 added), 2 lines", ""},
      {"another text of a stored game's day, added", {"--add", "in.csv"}, h + "04/05/93,BRAVES,GANT,LF,1,1\n",
       [] {
         // BRAVES has two games in the small league, so two afterwards means that 04/05/93 was
         // taken for the stored 4/5/93.
         EXPECT_EQ(lf::read_team_file("team00.sta").size(), 2u) << "no third game";
         const lf::Row* gant = row_of(0, "4/5/93", "GANT");
         ASSERT_NE(gant, nullptr);
         EXPECT_EQ(gant->stats[0], 3.0f) << "added to the stored 2 hits";
       },
       "1 game (0 added, 1 added to), 1 line (added to the stored lines of 1 player)\n"
       "team BRAVES: 1 line dated 04/05/93 went to the game of 4/5/93, the same day (stored so)",
       ""},
      {"two texts of one day in the input", {"in.csv"}, h + "5/2/93,BRAVES,GANT,LF,1,4\n05/02/93,BRAVES,LEMKE,2B,1,3\n",
       [] {
         // Two stored games and the new one of 5/2/93. The second spelling, 05/02/93, would make
         // it four if it were kept apart.
         EXPECT_EQ(lf::read_team_file("team00.sta").size(), 3u) << "one game, not two";
         // LEMKE came with the other spelling and is found under the text that the input used
         // first.
         EXPECT_NE(row_of(0, "5/2/93", "LEMKE"), nullptr);
       },
       "team BRAVES: 1 line dated 05/02/93 went to the game of 5/2/93, the same day\n", ""},
      {"the screen's column names", {"in.csv"}, "DATE,TEAM,NAME,POS,Hits,ABs,AB,Notes,AVE\n5/2/93,BRAVES,GANT,LF,2,4,4,x,\n",
       [] { EXPECT_EQ(row_of(0, "5/2/93", "GANT")->stats[1], 4.0f); }, "stored 1 line",
       "in.csv:1: warning: column HITS is not read (the import's name for it is H)\n"
       "in.csv:1: warning: column ABS is not read (the import's name for it is AB)\n"
       "in.csv:1: warning: column NOTES is not read\n"
       "in.csv:1: warning: column AVE is not read: AVE and ERA are worked out from the sums"},
      {"a misspelt column", {"in.csv"}, "DATE,TEAM,NAME,POS,HR,RBII\n5/2/93,BRAVES,GANT,LF,1,2\n",
       [] { EXPECT_EQ(row_of(0, "5/2/93", "GANT")->stats[2], 0.0f); }, "stored 1 line",
       "in.csv:1: warning: column RBII is not read (did you mean RBI?)"},
      {"a line pasted twice", {"in.csv"}, h + "5/2/93,BRAVES,GANT,LF,1,4\n5/2/93,BRAVES,NIXON,CF,0,3\n5/2/93,BRAVES,GANT,LF,1,4\n",
       [] { EXPECT_EQ(row_of(0, "5/2/93", "GANT")->stats[0], 2.0f) << "stored as given, the warning says so"; },
       "stored 3 lines", "in.csv:4: warning: the line is the same as in.csv:2 (given twice?); both are stored and add up"},
      {"alike lines of a doubleheader's two games, told apart by their game ids", {"in.csv"},
       "GAME_ID,DATE,TEAM,NAME,POS,H,AB\nG1,5/2/93,BRAVES,GANT,LF,1,4\nG1,5/2/93,CUBS,GRACE,1B,0,3\n"
       "G2,5/2/93,BRAVES,GANT,LF,1,4\nG2,5/2/93,CUBS,GRACE,1B,0,3\n",
       [] { EXPECT_EQ(row_of(0, "5/2/93", "GANT")->stats[0], 2.0f) << "the two games' lines add up, as always"; },
       "stored 4 lines", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Writing the league anew undoes what the case before it stored. Most cases import a game of
    // 5/2/93 for BRAVES without --add, which is refused once that date is stored.
    report_tool::write_small_league();
    write_file("in.csv", c.input);
    const import_test::Run run = import(c.args);
    ASSERT_EQ(run.status, 0) << run.err;
    // A failed ASSERT in one of these functions leaves only that function. The checks of the
    // summary and warnings below still run, and so do the cases that follow.
    c.stored();
    EXPECT_NE(run.out.find(c.out), std::string::npos) << run.out;
    // An empty text is found in any string, so a search could not tell that there were no
    // warnings; the empty case has to compare the whole text.
    if (c.err.empty()) {
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
    }
  }
}

// The same line that is added with --add in the table above is refused without it. The date counts
// as taken though its text differs from the stored one.
TEST_F(ImportSpreadsheet, ADateOfAStoredGamesDayIsThatGameAndNoSecondOne) {
  write_file("in.csv", "DATE,TEAM,NAME,POS,H,AB\n04/05/93,BRAVES,GANT,LF,1,1\n");
  const auto before = import_test::league_bytes(".");
  const import_test::Run run = import({"in.csv"});
  EXPECT_EQ(run.status, 1);
  // The message names the date as it is stored, 4/5/93, and not as the input spells it, 04/05/93.
  EXPECT_NE(run.err.find("in.csv:2: team BRAVES already holds a game dated 4/5/93 (--add adds these lines to it"),
            std::string::npos)
      << run.err;
  EXPECT_EQ(import_test::league_bytes("."), before);
}

TEST_F(ImportSpreadsheet, AnExportedNameWithBlanksAtItsEndsComesBackWithThem) {
  // Typed so through the forms; the export quotes such a field, and only
  // the blanks of a plain field are dropped.
  lf::write_team_file("team01.sta", {lf::make_record("4/5/93", {report_tool::hitter(" GRACE ", "1B", {2, 5})})});
  // Only CUBS is exported, so it is the one team of the new league and takes slot 0 there: the
  // file read at the end is team00.sta, though the row was written to team01.sta.
  const import_test::Run exported = report_tool::report({"games", "CUBS", "--format", "csv"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  // The quotes are what carries the blanks over. Without them the import would take the field for
  // a plain one and store GRACE.
  EXPECT_NE(exported.out.find("\" GRACE \""), std::string::npos) << exported.out;
  ScratchDir back;
  ASSERT_EQ(import({"-C", back.path(), "-"}, exported.out).status, 0);
  EXPECT_EQ(lf::read_team_file(back.file("team00.sta"))[0].rows[0].name, " GRACE ");
}

}  // namespace
}  // namespace dugout

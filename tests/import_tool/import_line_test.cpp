// One input line as the forms take it: the stored bytes of good lines, and
// the column and words of every wrong field.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import_tool/import_line.h"
#include "base/typed_text.h"

namespace dugout {
namespace {

// The names are in mixed case, and "extra" is a column the tests expect nothing from, yet
// read_good wants no problem told for either. With "extra" the header has 9 columns, the number of
// fields a line is held to.
const std::vector<std::string_view> kHeader = {"date", "Team_Name", "NAME", "POS", "H", "AB", "ER", "IP", "extra"};

// Fields left off the end are filled with empty ones up to the header's 9, so a test writes only
// those it is about: {"5/4/2024", "T", "A", "C"} gets five empty fields. The checks are EXPECT
// because ASSERT needs a function returning void; after a failure the caller still gets the line
// and goes on.
ImportLine read_good(const std::vector<std::string>& fields) {
  std::vector<LineProblem> problems;
  const ColumnMap columns = map_columns(kHeader, problems);
  EXPECT_TRUE(problems.empty());
  CsvRecord record;
  record.fields.assign(fields.begin(), fields.end());
  record.fields.resize(kHeader.size());
  ImportLine line;
  EXPECT_TRUE(read_line(record, columns, line, problems));
  // Each problem is printed with its column, so that a failed read shows which field was turned
  // down and why.
  for (const LineProblem& problem : problems) ADD_FAILURE() << problem.column << ": " << problem.what;
  return line;
}

TEST(ImportLine, StoredAsTheFormsStoreIt) {
  // The bytes C3 B1 are one letter in UTF-8 and become the single byte A5 in the stored name. The
  // literals are split before the last letter because "a" and "A" are hex digits and would be
  // taken into the escape before them.
  const ImportLine line = read_good({"5/7/93", "Lions", "pe\xC3\xB1" "a", "ss", "2", "4", "1", "6.2", "x"});
  EXPECT_EQ(line.team, "LIONS");
  EXPECT_EQ(line.name, "PE\xA5" "A") << "upper-cased, a letter past ASCII as its code page 437 capital";
  EXPECT_EQ(line.position, "SS") << "the position upper-cased too";
  EXPECT_EQ(line.date, "5/7/93");
  // H, AB and ER land at indexes 0, 1 and 10, wherever their columns stand in the header; index 2
  // has no column in kHeader.
  EXPECT_EQ(line.counts[0], 2u);
  EXPECT_EQ(line.counts[1], 4u);
  EXPECT_EQ(line.counts[10], 1u);
  EXPECT_EQ(line.counts[kOutsCount], 20u) << "6.2 innings are 20 outs";
  EXPECT_EQ(line.counts[2], 0u) << "a missing count column counts 0";
}

TEST(ImportLine, TextsAndCountsAtTheirLimits) {
  // The digit after the point is a number of outs, so 9999.2 is 9999 * 3 + 2 = 29999. The team
  // name has exactly the 9 characters allowed, and a year of one digit passes.
  EXPECT_EQ(read_good({"12/31/0", "ABCDEFGHI", "PE\xC3\x91" "A", "", "", "", "9999", "9999.2"}).counts[kOutsCount],
            29999u);
  EXPECT_EQ(read_good({"05/07/93", "T", "'=X", "P", "0007", "", "", ""}).name, "=X")
      << "the apostrophe the export puts before a formula-like text is dropped";
  // The position may be empty here because no hitting count is given. The same gap with an H of 1
  // is refused in EveryWrongFieldIsNamed.
  EXPECT_EQ(read_good({"1/1/00", "T", "A", "", "", "", "3", ""}).position, "") << "a pitching line alone";
}

TEST(ImportLine, EveryWrongFieldIsNamed) {
  struct Case {
    // Eight fields, without the one for "extra", or fewer where the wrong number of fields is
    // itself the case.
    std::vector<std::string> fields;
    std::vector<std::string> columns;  // in the order reported
    // A part of the last problem's text. With two wrong fields, as in the " 1" and "x" row, only
    // the AB message is compared, while both columns are checked.
    const char* words;
  };
  // Each row is wrong just past a limit or in one form: 10 characters where 9 fit, 10000 where
  // 9999 is the most, 6.3 innings where the outs go only to 2, a year 1949 where four-digit years
  // start at 1950. The row with three fields gives a problem with an empty column name, since it
  // concerns the whole line.
  const Case cases[] = {
      {{"5/7/93", "T", "A", "C", "1.5", "", "", ""}, {"H"}, "'1.5' is not a whole number from 0 to 9999"},
      {{"5/7/93", "T", "A", "C", "-1", "", "", ""}, {"H"}, "'-1' is not a whole number"},
      {{"5/7/93", "T", "A", "C", "10000", "", "", ""}, {"H"}, "'10000' is not a whole number"},
      {{"5/7/93", "T", "A", "C", " 1", "x", "", ""}, {"H", "AB"}, "is not a whole number"},
      {{"5/7/93", "T", "ABCDEFGHIJ", "C", "", "", "", ""}, {"NAME"}, "longer than the 9 characters a player name holds"},
      {{"5/7/93", "TEAMNAME10", "A", "C", "", "", "", ""}, {"TEAM_NAME"}, "longer than the 9 characters a team name holds"},
      {{"5/7/93", "T", "A", "CFX", "", "", "", ""}, {"POS"}, "longer than the 2 characters a position holds"},
      {{"13/7/93", "T", "A", "C", "", "", "", ""}, {"DATE"}, "'13/7/93' is no game date"},
      {{"5/32/93", "T", "A", "C", "", "", "", ""}, {"DATE"}, "is no game date"},
      {{"5/7/x", "T", "A", "C", "", "", "", ""}, {"DATE"}, "is no game date"},
      {{"5/7/1949", "T", "A", "C", "", "", "", ""}, {"DATE"}, "is no game date"},
      {{"1993-13-07", "T", "A", "C", "", "", "", ""}, {"DATE"}, "is no game date"},
      {{"5/7/199", "T", "A", "C", "", "", "", ""}, {"DATE"}, "is no game date"},
      {{"93-05-07", "T", "A", "C", "", "", "", ""}, {"DATE"}, "is no game date"},
      {{"5/7/93", "", "A", "C", "", "", "", ""}, {"TEAM_NAME"}, "no team is given"},
      {{"5/7/93", "T", "", "C", "", "", "", ""}, {"NAME"}, "no player is given"},
      {{"5/7/93", "T", "*", "C", "", "", "", ""}, {"NAME"}, "'*' marks an empty row"},
      {{"5/7/93", "T", "\xC5\x81" "UK", "C", "", "", "", ""}, {"NAME"}, "(U+0141), a character the screen's character set"},
      {{"5/7/93", "T", "A\x1B[2J", "C", "", "", "", ""}, {"NAME"}, "a control character (U+001B)"},
      {{"5/7/93", "T", "A\xE9", "C", "", "", "", ""}, {"NAME"}, "is not UTF-8 text"},
      {{"5/7/93", "T", "A", "", "1", "", "", ""}, {"POS"}, "a line with hitting counts needs the player's position"},
      {{"5/7/93", "T", "A", "C", "", "", "", "6.3"}, {"IP"}, "is not innings pitched"},
      {{"5/7/93", "T", "A", "C", "", "", "", "6.25"}, {"IP"}, "is not innings pitched"},
      {{"5/7/93", "T", "A"}, {""}, "the line has 3 fields, the header 9"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> fields = c.fields;
    // Only the eight-field rows are completed. Filling the three-field row too would take away the
    // very problem it is there to raise.
    if (fields.size() == 8) fields.push_back("");
    SCOPED_TRACE(c.words);
    std::vector<LineProblem> problems;
    const ColumnMap columns = map_columns(kHeader, problems);
    CsvRecord record;
    record.fields.assign(fields.begin(), fields.end());
    ImportLine line;
    EXPECT_FALSE(read_line(record, columns, line, problems));
    // This must be an ASSERT: the loop below indexes c.columns by the problems' count, and back()
    // needs at least one problem.
    ASSERT_EQ(problems.size(), c.columns.size());
    for (std::size_t i = 0; i < problems.size(); ++i) EXPECT_EQ(problems[i].column, c.columns[i]);
    EXPECT_NE(problems.back().what.find(c.words), std::string::npos) << problems.back().what;
    // Messages go to a screen, where a raw escape byte such as the one in "A\x1B[2J" would act as
    // a command; the message gives it as U+001B instead.
    for (const LineProblem& problem : problems)
      EXPECT_EQ(problem.what.find('\x1B'), std::string::npos) << "no control byte of the input in a message";
  }
}

TEST(ImportLine, ANameMissingAfterTheEmptyRowMarkIsToldOnlyAsMissing) {
  // One line read after another, as the import reads them: what the line
  // before held is no part of the next one's problems.
  std::vector<LineProblem> problems;
  const ColumnMap columns = map_columns(kHeader, problems);
  ImportLine line;
  // Clears the problems but hands the same `line` to each call, so anything read_line left in it
  // from the call before would show up in the texts returned.
  const auto problems_of = [&](std::vector<std::string> fields) {
    fields.resize(9);
    CsvRecord record;
    record.fields.assign(fields.begin(), fields.end());
    problems.clear();
    (void)read_line(record, columns, line, problems);
    std::vector<std::string> told;
    for (const LineProblem& problem : problems) told.push_back(problem.what);
    return told;
  };
  ASSERT_EQ(problems_of({"5/7/93", "T", "*", "C"}).size(), 1u);
  // The whole list is compared, not just its first text: a '*' kept from the line before could add
  // a second problem about the empty-row mark.
  EXPECT_EQ(problems_of({"5/7/93", "T", "", "C"}), std::vector<std::string>{"no player is given"});
  ASSERT_EQ(problems_of({"5/7/93", "T", "*", "C"}).size(), 1u);
  const std::vector<std::string> too_long = problems_of({"5/7/93", "T", "ABCDEFGHIJ", "C"});
  ASSERT_EQ(too_long.size(), 1u);
  EXPECT_NE(too_long[0].find("longer than the 9 characters"), std::string::npos) << too_long[0];
}

TEST(ImportLine, AFourDigitYearOrAnIsoDateIsStoredAsTheDateDialogStoresItTypedPlainly) {
  struct Case {
    const char* field;
    const char* stored;
  };
  // A four-digit year or an ISO date loses its leading zeros and its century, so 05/04/2024
  // becomes 5/4/24, while the year 2000 keeps both digits as 00. A date with a two-digit year is
  // stored as written, zeros included: 05/04/24 stays 05/04/24.
  const Case cases[] = {{"5/4/2024", "5/4/24"}, {"05/04/2024", "5/4/24"}, {"2024-05-04", "5/4/24"},
                        {"2024-5-4", "5/4/24"}, {"12/31/1950", "12/31/50"}, {"1/2/2000", "1/2/00"},
                        {"2049-01-09", "1/9/49"}, {"05/04/24", "05/04/24"}, {"5/4/93", "5/4/93"}};
  for (const Case& c : cases) EXPECT_EQ(read_good({c.field, "T", "A", "C"}).date, c.stored) << c.field;
}

TEST(ImportLine, HeaderProblems) {
  struct Case {
    std::vector<std::string_view> header;
    const char* words;
  };
  // The first three headers each lack one needed column. In the last, "h" and "H" are the same
  // column because case is ignored.
  const Case cases[] = {
      {{"TEAM", "NAME"}, "no DATE column"},
      {{"DATE", "NAME"}, "no TEAM_NAME or TEAM column"},
      {{"DATE", "TEAM"}, "no NAME column"},
      {{"DATE", "TEAM", "NAME", "h", "H"}, "named twice"},
  };
  for (const Case& c : cases) {
    std::vector<LineProblem> problems;
    map_columns(c.header, problems);
    ASSERT_EQ(problems.size(), 1u) << c.words;
    EXPECT_NE(problems[0].what.find(c.words), std::string::npos) << problems[0].what;
  }
  std::vector<LineProblem> problems;
  // TEAM and TEAM_NAME together are not a column named twice. The result is an index counted from
  // 0, so 2 is TEAM_NAME and 1 would be TEAM.
  const ColumnMap both = map_columns({"DATE", "TEAM", "TEAM_NAME", "NAME"}, problems);
  EXPECT_TRUE(problems.empty());
  EXPECT_EQ(both.team, 2) << "TEAM_NAME is the team's name when both are given";
}

}  // namespace
}  // namespace dugout

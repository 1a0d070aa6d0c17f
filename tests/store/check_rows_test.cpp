// The league check on single rows at the edge of what the program writes:
// a row that passes at a glance must have no finding, and a row with one
// must be named in full, whichever way the check comes to look at it.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "store/league_reader.h"
#include "store_fixture.h"

namespace dugout {

namespace store_test {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A row's 94 bytes: name and position fields as given (15 bytes each, cut
// or padded with NULs), then the 16 values.
std::string row_bytes(const std::string& name_field, const std::string& position_field,
                      const std::vector<float>& values = {}) {
  // At most 16 values fit; those not given stay zero.
  lf::Row row;
  row.stats = {};
  for (std::size_t c = 0; c < values.size(); ++c) row.stats[c] = values[c];
  // The values go through the real encoder: a record with this one row is encoded and its first
  // row cut out, which starts after the 15 bytes of the date. The 30 bytes of text are then
  // replaced by hand, so that they can hold bytes a normal name would not.
  std::string bytes = lf::encode_record(lf::make_record("5/1/93", {row})).substr(15, lf::kRowSize);
  std::string fields = name_field;
  // A text of 15 bytes fills the field and leaves no NUL, one of 14 leaves exactly one, and a
  // longer one is cut.
  fields.resize(15, '\0');
  std::string position = position_field;
  position.resize(15, '\0');
  return fields + position + bytes.substr(30);
}

// The length 6 is needed because the literal has a NUL inside; without it the string would end
// after "*" and the junk would be lost.
const std::string kEmpty = row_bytes(std::string("*\0junk", 6), "*");

struct RowCase {
  const char* what;
  std::vector<std::string> rows;       // rows 0, 1, ...; the rest empty rows
  std::vector<std::string> problems;  // of team00.sta, in order
};

// An empty list of problems means that the row must pass. Bytes after a NUL are never a problem,
// and only the first 14 bytes of a field are read: a name of 15 letters is quoted without its last
// one, while a control byte in 14th place is still reported. The names that share eight bytes are
// there so that a comparison of the first eight alone would wrongly call row 1 a repeat.
std::vector<RowCase> cases() {
  // Games are counted from 1 in the findings, rows and columns from 0.
  const std::string game = "game 1 (date \"5/1/93\"), row ";
  return {
      {"empty rows with bytes after their NULs", {kEmpty, kEmpty}, {}},
      {"an empty row holding -0.0", {row_bytes("*", "*", {-0.0f})}, {}},
      {"an empty row holding a NaN",
       {row_bytes("*", "*", {0, 0, 0, kNaN})},
       {game + "0 \"*\": HRs (column 3) is not a number (NaN)"}},
      {"an empty row's position with a control byte",
       {row_bytes("*", "\x01*")},
       {game + "0 \"*\": the position holds control bytes (0x01)"}},
      {"an empty row's position without a NUL",
       {row_bytes("*", "*ABCDEFGHIJKLMN")},
       {game + "0 \"*\": the position has no end mark (NUL) in its 15 bytes, so only its first 14 are read"}},
      {"an empty row marked \"*\" with a pitcher's position", {row_bytes("*", "P", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1})}, {}},
      {"a name of 14 letters and its NUL", {row_bytes("ABCDEFGHIJKLMN", "SS", {1, 3})}, {}},
      {"a name of 15 letters",
       {row_bytes("ABCDEFGHIJKLMNO", "SS")},
       {game + "0 \"ABCDEFGHIJKLMN\": the name has no end mark (NUL) in its 15 bytes, so only its first 14 are read"}},
      {"a DEL in a name", {row_bytes("AB\x7f", "SS")}, {game + "0 \"AB\x7f\": the name holds control bytes (0x7F)"}},
      {"a control byte as the 14th of a name without a NUL",
       {row_bytes("ABCDEFGHIJKLM\x1fZ", "SS")},
       {game + "0 \"ABCDEFGHIJKLM\x1f\": the name has no end mark (NUL) in its 15 bytes, so only its first 14 are "
               "read, and holds control bytes (0x1F)"}},
      {"a control byte after a name's NUL", {row_bytes(std::string("ANN\0\x01\x02", 6), "SS")}, {}},
      {"a letter above 127 in a name",
       {row_bytes("CAF\x82", "SS")},
       {game + "0 \"CAF\x82\": the name holds bytes above 127 (code page 437 letters)"}},
      {"a letter above 127 in a position", {row_bytes("ANN", "\x82")}, {}},
      {"an empty name", {row_bytes("", "SS")}, {game + "0 \"\": the name is empty"}},
      {"a player after an empty row",
       {row_bytes("ANN", "SS"), kEmpty, row_bytes("BOB", "C")},
       {game + "2 \"BOB\": a player after an empty row, where the program's rows end"}},
      {"a player twice, with different bytes after the NUL",
       {row_bytes("ANN", "SS"), row_bytes(std::string("ANN\0x", 5), "P")},
       {game + "1 \"ANN\": the same player a second time in one game"}},
      {"names alike in their first eight bytes, one of them twice",
       {row_bytes("ABCDEFGHI", "SS"), row_bytes("ABCDEFGHJ", "C"), row_bytes("ABCDEFGHI", "P")},
       {game + "2 \"ABCDEFGHI\": the same player a second time in one game"}},
      {"a name of 14 letters twice",
       {row_bytes("ABCDEFGHIJKLMN", "SS"), row_bytes("ABCDEFGHIJKLMN", "C")},
       {game + "1 \"ABCDEFGHIJKLMN\": the same player a second time in one game"}},
      {"an infinity and a NaN in one row",
       {row_bytes("ANN", "SS", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, std::numeric_limits<float>::infinity(), 0, 0, 0, 0, kNaN})},
       {game + "0 \"ANN\": AVE (column 10) is infinite", game + "0 \"ANN\": ERA (column 15) is not a number (NaN)"}},
  };
}

// The league has one team, so its games are in team00.sta, the file the tests overwrite.
class CheckRowsTest : public StoreTest {
 protected:
  CheckRowsTest() { league({"SOX"}); }
};

TEST_F(CheckRowsTest, ARowHasAFindingExactlyWhenItDiffersFromWhatTheProgramWrites) {
  for (const RowCase& c : cases()) {
    SCOPED_TRACE(c.what);
    std::string record = lf::encode_record(lf::make_record("5/1/93"));
    // Row r starts at 15 + 94 * r, so row 2 is at byte 203. Each replacement is exactly one row
    // long, which keeps the record's length and leaves the rows after it empty.
    for (std::size_t r = 0; r < c.rows.size(); ++r) record.replace(15 + lf::kRowSize * r, lf::kRowSize, c.rows[r]);
    write_file("team00.sta", record);
    write_file("tempd.sta", "");
    std::vector<std::string> problems;
    // Findings on other files are left out, as the cases speak of this one only.
    for (const Finding& finding : check_league())
      if (finding.file == "team00.sta") problems.push_back(finding.problem);
    // Compares the whole list, so a finding too many or in another order fails as well.
    EXPECT_EQ(problems, c.problems);
  }
}

// A player's position is mostly the one of his last game: each game's is
// looked at all the same.
TEST_F(CheckRowsTest, APositionIsLookedAtInEveryGame) {
  // The good position comes back after each bad one, so a check that remembers the last position
  // has to notice every change. Game 4 differs from game 3 only after the NUL and must pass.
  const std::vector<std::string> positions = {"SS", "S\x01", "SS", std::string("SS\0junk", 7), "\x7f", "SS"};
  std::string team;
  for (std::size_t g = 0; g < positions.size(); ++g) {
    // Each game gets its own date, 5/1/93 to 5/6/93, so no finding about a repeated date joins the
    // list.
    std::string record = lf::encode_record(lf::make_record("5/" + std::to_string(g + 1) + "/93"));
    record.replace(15, lf::kRowSize, row_bytes("ANN", positions[g], {1, 3}));
    // A team file is its records end to end, with nothing between them.
    team += record;
  }
  write_file("team00.sta", team);
  write_file("tempd.sta", "");
  std::vector<std::string> problems;
  for (const Finding& finding : check_league())
    if (finding.file == "team00.sta") problems.push_back(finding.problem);
  EXPECT_EQ(problems, (std::vector<std::string>{
                          "game 2 (date \"5/2/93\"), row 0 \"ANN\": the position holds control bytes (0x01)",
                          "game 5 (date \"5/5/93\"), row 0 \"ANN\": the position holds control bytes (0x7F)"}));
}

// The dates met are held in a table of their own: thousands of dates
// alike in their first bytes, then one of them again, which is named.
TEST_F(CheckRowsTest, ADateMetAgainAfterThousandsIsNamed) {
  std::vector<lf::Record> records;
  // The dates run from 1/1/0 to 1/1/2999, all different as text. Game numbers start at 1, so
  // 1/1/1700 is game 1701, and the record added after the loop is game 3001.
  for (int g = 0; g < 3000; ++g) records.push_back(lf::make_record("1/1/" + std::to_string(g), {lf::player("ANN", "SS")}));
  records.push_back(lf::make_record("1/1/1700", {lf::player("ANN", "SS")}));
  lf::write_team_file("team00.sta", records);
  write_file("tempd.sta", "");
  std::vector<std::string> problems;
  for (const Finding& finding : check_league())
    if (finding.file == "team00.sta") problems.push_back(finding.problem);
  // Exactly one finding: none of the other dates, however alike, may be taken for a repeat. It is
  // an ASSERT because problems[0] is read next.
  ASSERT_EQ(problems.size(), 1u);
  const std::string said = "game 3001 (date \"1/1/1700\") has the date of game 1701:";
  // Only the start is compared, up to the colon; the wording after it is left open.
  EXPECT_EQ(problems[0].substr(0, said.size()), said);
}

}  // namespace
}  // namespace store_test

}  // namespace dugout

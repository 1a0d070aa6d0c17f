
/*
 * Writes team files with known records, loads them through load_total_data or load_season_totals,
 * and checks the season page that lands in the global current_page. Expected pages come from a
 * table of hand-worked cases and from reference_league::fold run on random seasons. The remaining
 * tests cover cut and damaged files, the question for a team name, repeated loads and a missing
 * file. SOX stands at slot 0 of the index throughout, which is why its records go to team00.sta.
 * The fixture resets the globals once per test, so loops inside a test see what the previous round
 * left unless they reset again.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "dialogs/idioms.h"
#include "dialogs/page_loads.h"
#include "store/totals.h"
#include "store_fixture.h"
#include "support/reference_league.h"

namespace dugout {

namespace store_test {
namespace {

// Stat columns by their meaning, as the file numbers them.
enum : int { H = 0, AB = 1, RBI = 2, AVE = 10, ER = 11, IP = 12, ERA = 15 };

struct Value {
  int column;
  float value;
};

// Starts from lf::player and overwrites the listed columns, so a column given twice keeps its last
// value. The column is not range-checked.
lf::Row row(const std::string& who, const std::string& pos, const std::vector<Value>& values) {
  lf::Row r = lf::player(who, pos);
  for (const Value& v : values) r.stats[v.column] = v.value;
  return r;
}

// One row the page must show. Columns missing from values are compared as 0, so a stray sum in an
// unlisted column fails the case.
struct Expected {
  std::string name;
  std::string position;
  std::vector<Value> values;  // every other column 0
};

struct TotalsCase {
  const char* what;
  std::vector<lf::Record> records;
  std::vector<Expected> rows;  // rows 0, 1, ...; every later row an empty row
};

// P0 to P49 fill the page on the first date. On the second, NEWBIE comes before P0, so the case
// also shows that a name without a place does not stop the rows after it from being added.
std::vector<lf::Record> fifty_then_one_more() {
  std::vector<lf::Row> fifty;
  for (int k = 0; k < 50; ++k) fifty.push_back(row("P" + std::to_string(k), "CF", {{H, 1}}));
  return {lf::make_record("5/1/93", fifty),
          lf::make_record("5/2/93", {row("NEWBIE", "C", {{H, 7}}), row("P0", "CF", {{H, 1}})})};
}

// P0 played on both dates and has 1 + 1 = 2 hits, the other 49 have 1, and NEWBIE's 7 appear
// nowhere.
std::vector<Expected> fifty_expected() {
  std::vector<Expected> rows;
  for (int k = 0; k < 50; ++k) rows.push_back({"P" + std::to_string(k), "CF", {{H, k == 0 ? 2.0f : 1.0f}}});
  return rows;
}

// AVE is H / AB and ERA is ER * 9 / IP once a player has a second date: the three-date case gives
// 5 / 8 = 0.625 and 3 * 9 / 6 = 4.5. A single date keeps its stored 0.123 although 1 / 3 differs.
// With a divisor of 0 the stored values are added instead: when At bats go 8 - 8 = 0, the page
// keeps 3 / 8 = 0.375 from the date before and adds 0.1.
std::vector<TotalsCase> cases() {
  return {
      {"empty file", {}, {}},
      {"sums over three dates, AVE and ERA from the sums",
       {lf::make_record("5/1/93", {row("BOB", "SS", {{H, 1}, {AB, 4}, {RBI, 2}, {AVE, 0.25f}, {ER, 2}, {IP, 3}, {ERA, 6}})}),
        lf::make_record("5/2/93", {row("BOB", "SS", {{H, 2}, {AB, 4}, {AVE, 0.5f}, {ER, 1}, {IP, 3}, {ERA, 3}})}),
        lf::make_record("5/3/93", {row("BOB", "SS", {{H, 2}, {RBI, 1}})})},
       {{"BOB", "SS", {{H, 5}, {AB, 8}, {RBI, 3}, {AVE, 0.625f}, {ER, 3}, {IP, 6}, {ERA, 4.5f}}}}},
      {"one date only keeps the stored AVE and ERA",
       {lf::make_record("5/1/93", {row("BOB", "P", {{H, 1}, {AB, 3}, {AVE, 0.123f}, {ER, 1}, {IP, 2}, {ERA, 7.7f}})})},
       {{"BOB", "P", {{H, 1}, {AB, 3}, {AVE, 0.123f}, {ER, 1}, {IP, 2}, {ERA, 7.7f}}}}},
      {"stored AVE and ERA summed while At bats and IPs are 0",
       {lf::make_record("5/1/93", {row("BOB", "SS", {{AVE, 0.25f}, {ERA, 1.5f}})}),
        lf::make_record("5/2/93", {row("BOB", "SS", {{AVE, 0.5f}, {ER, 1}, {ERA, 2}})})},
       {{"BOB", "SS", {{AVE, 0.75f}, {ER, 1}, {ERA, 3.5f}}}}},
      {"position from the earliest record",
       {lf::make_record("5/1/93", {row("BOB", "SS", {{H, 1}})}), lf::make_record("5/2/93", {row("BOB", "P", {{H, 1}})})},
       {{"BOB", "SS", {{H, 2}}}}},
      {"rows in the order of first appearance",
       {lf::make_record("5/1/93", {row("ANN", "1B", {{H, 1}})}),
        lf::make_record("5/2/93", {row("BOB", "2B", {{H, 2}}), row("ANN", "1B", {{H, 3}})})},
       {{"ANN", "1B", {{H, 4}}}, {"BOB", "2B", {{H, 2}}}}},
      {"the 51st name is left out", fifty_then_one_more(), fifty_expected()},
      {"names alike in their first eight bytes are two players",
       {lf::make_record("5/1/93", {row("ABCDEFGHI", "1B", {{H, 1}}), row("ABCDEFGHJ", "2B", {{H, 2}})}),
        lf::make_record("5/2/93", {row("ABCDEFGHJ", "2B", {{H, 4}}), row("ABCDEFGH", "C", {{H, 8}})})},
       {{"ABCDEFGHI", "1B", {{H, 1}}}, {"ABCDEFGHJ", "2B", {{H, 6}}}, {"ABCDEFGH", "C", {{H, 8}}}}},
      {"At bats back to 0: the quotient of the sums before, plus the stored AVE",
       {lf::make_record("5/1/93", {row("BOB", "SS", {{H, 1}, {AB, 4}, {AVE, 0.25f}})}),
        lf::make_record("5/2/93", {row("BOB", "SS", {{H, 2}, {AB, 4}, {AVE, 0.5f}})}),
        lf::make_record("5/3/93", {row("BOB", "SS", {{AB, -8}, {AVE, 0.1f}})})},
       {{"BOB", "SS", {{H, 3}, {AVE, 0.375f + 0.1f}}}}},
      {"an empty record row adds to the first empty page row",
       {lf::make_record("5/1/93", {row("ANN", "1B", {{H, 1}}), row("*", "*", {{RBI, 5}})})},
       {{"ANN", "1B", {{H, 1}}}, {"*", "*", {{RBI, 5}}}}},
  };
}

// The base constructor has already reset the globals and made the scratch folder, so the index
// written here is not wiped again.
class TotalsTest : public StoreTest {
 protected:
  TotalsTest() { league({"SOX"}); }
};

TEST_F(TotalsTest, FoldRulesTable) {
  for (const TotalsCase& c : cases()) {
    SCOPED_TRACE(c.what);
    lf::write_team_file("team00.sta", c.records);
    // Clears the rows of the case before. It also empties the team index and team name, so both
    // are set again below.
    reset_globals();
    name_copy(context.team_index[0], "SOX");
    name_copy(context.team_name, "SOX");
    load_total_data();
    for (int r = 0; r < kRows; ++r) {
      const Expected empty{"*", "*", {}};
      const Expected& want = static_cast<std::size_t>(r) < c.rows.size() ? c.rows[r] : empty;
      EXPECT_EQ(name_text(current_page.name[r]), want.name) << "row " << r;
      EXPECT_EQ(name_text(current_page.position[r]), want.position) << "row " << r;
      // Compared by bits: == would take -0.0 for 0.0 and would reject two equal NaNs.
      float columns[kStats] = {};
      for (const Value& v : want.values) columns[v.column] = v.value;
      for (int col = 0; col < kStats; ++col)
        EXPECT_EQ(lf::float_bits(current_page.data[col][r]), lf::float_bits(columns[col])) << "row " << r << " column " << col;
    }
  }
}

TEST_F(TotalsTest, AgreesWithTheRowScanOnRandomSeasons) {
  // The fixed seed repeats the same seasons on each run of a build, so the season number in the
  // trace is enough to find a failure again.
  std::mt19937 random(1993);
  for (int season = 0; season < 300; ++season) {
    SCOPED_TRACE("season " + std::to_string(season));
    const int roster = 5 + static_cast<int>(random() % 70);  // sometimes more than 50 names
    std::vector<lf::Record> records;
    // 0 to 11 games, so a season may also be an empty file.
    const int games = static_cast<int>(random() % 12);
    for (int g = 0; g < games; ++g) {
      lf::Record record = lf::make_record(std::to_string(g + 1) + "/1/93");
      const int used = static_cast<int>(random() % 51);
      for (int r = 0; r < used; ++r) {
        // About one row in 15 has no name. Half of these lose their stats below and half keep
        // them, since an unnamed row with stats still counts towards the page's first empty row.
        const bool hole = random() % 15 == 0;
        lf::Row& out = record.rows[r];
        out = lf::player(hole ? "*" : "N" + std::to_string(random() % roster), random() % 2 ? "P" : "LF");
        for (int c = 0; c < 16; ++c) {
          // Mostly small counts; now and then the values only a damaged
          // file holds, whose bits an addition of 0 would still change.
          const unsigned pick = static_cast<unsigned>(random() % 40);
          // -0.0f + 0 is +0.0f, so a fold that adds where the reference copies shows up in the
          // sign bit. 38 picks in 40 give plain counts from 0 to 3.
          out.stats[c] = pick == 0 ? -0.0f : pick == 1 ? lf::float_from_bits(0x7FA00001u) : static_cast<float>(pick % 4);
        }
        if (hole && random() % 2) out.stats = {};
      }
      records.push_back(record);
    }
    lf::write_team_file("team00.sta", records);
    const std::vector<lf::Row> expected = reference_league::fold(records).page;
    // Nothing resets current_page between seasons, so the load itself must clear rows left by a
    // longer season before.
    name_copy(context.team_name, "SOX");
    load_total_data();
    for (int r = 0; r < kRows; ++r) {
      // The page is stored column first, data[column][row], and is turned back into a record row
      // for the comparison.
      lf::Row got = lf::player(std::string(name_text(current_page.name[r])), std::string(name_text(current_page.position[r])));
      for (int c = 0; c < kStats; ++c) got.stats[c] = current_page.data[c][r];
      ASSERT_TRUE(lf::same_row(got, expected[r])) << "row " << r << ": " << got.name << " vs " << expected[r].name;
    }
  }
}

TEST_F(TotalsTest, EveryCutLengthFoldsOnlyWholeRecords) {
  const std::vector<lf::Record> records = {lf::make_record("5/1/93", {row("ANN", "1B", {{H, 1}})}),
                                           lf::make_record("5/2/93", {row("BOB", "2B", {{H, 2}})})};
  const std::string whole = lf::encode_records(records);
  // The working directory changes here, so the index is written again below. Declared after the
  // fixture's folder, this one is left and removed first.
  MemoryDir memory;
  league({"SOX"});
  const std::string old_temp = "working copy of another team";
  // A marker that would be lost if the totals went through this working file.
  write_file("tempd.sta", old_temp);
  for (std::size_t length = 0; length <= whole.size(); ++length) {
    write_file("team00.sta", whole.substr(0, length));
    // Called directly because load_total_data would wait for a key at each length that leaves a
    // tail.
    const SeasonLoad loaded = load_season_totals(0, current_page);
    // One encoded record takes 4715 bytes. A length of 4716 gives 1 game and a tail of 1, so ANN
    // is on the page and BOB is not.
    const std::size_t games = length / 4715;
    ASSERT_EQ(loaded.records, games) << length;
    ASSERT_EQ(loaded.tail_size, length % 4715) << length;
    ASSERT_EQ(name_text(current_page.name[0]), games >= 1 ? "ANN" : "*") << length;
    ASSERT_EQ(name_text(current_page.name[1]), games >= 2 ? "BOB" : "*") << length;
    ASSERT_EQ(current_page.data[H][1], games >= 2 ? 2.0f : 0.0f) << length;
  }
  EXPECT_EQ(read_file("tempd.sta"), old_temp) << "the totals write no file";
  EXPECT_FALSE(file_exists("team00.bad"));
}

// The season list of a damaged file says so once, over the screen it was
// asked from, and puts that screen back: no file is written for it.
TEST_F(TotalsTest, DamagedEndIsToldOnceAndTheScreenPutBack) {
  const std::string whole = lf::encode_records({lf::make_record("5/1/93", {row("ANN", "1B", {{H, 1}})})});
  league({"SOX"});
  write_file("team00.sta", whole + "TAIL");
  // Leaves a known text, colour and cursor position to compare once the notice has gone.
  auto roster_menu = [] {
    clear_scr();
    textattr(0x1F);
    window(24, 8, 54, 17);
    cputs("|        Roster Menu          |");
    gotoxy(18, 9);
  };

  // With no keys the notice's wait throws InputEnded and leaves the notice on the screen to be
  // read.
  keys("");
  roster_menu();
  name_copy(context.team_name, "SOX");
  EXPECT_THROW(load_total_data(), InputEnded) << "the notice waits for a key";
  EXPECT_EQ(screen_text(10, 11, 60), " team00.sta Ends In 4 Bytes That Are Not A Whole Game.      ");
  EXPECT_EQ(screen_text(11, 11, 60), " They Are Left Out Of The Totals. (Hit Any Key)             ");
  // attr_at takes x before y, while screen_text takes y before x: this is the first cell of the
  // line at row 10.
  EXPECT_EQ(attr_at(11, 10), 0x4F);

  keys("k");  // one key: a second notice would end the input
  roster_menu();
  const Screen before = console_screen();
  load_total_data();
  EXPECT_EQ(name_text(current_page.name[0]), "ANN");
  EXPECT_EQ(current_page.data[H][0], 1.0f);
  for (int y = 1; y <= kScreenRows; ++y) EXPECT_EQ(console_screen().text(y), before.text(y)) << "row " << y;
  EXPECT_EQ(attr_at(24, 8), 0x1F);
  // gotoxy counts from 1 inside the window: column 18 of a window starting at 24 is 24 + 17 = 41,
  // and row 9 from 8 is 16.
  EXPECT_EQ(console_cursor_x(), 24 + 17);
  EXPECT_EQ(console_cursor_y(), 8 + 8);
  EXPECT_FALSE(file_exists("team00.bad"));
}

// The date and both flags are set beforehand to show that asking for the team leaves them alone.
// The lower-case answer still finds SOX.
TEST_F(TotalsTest, WithoutTeamItAsksForTheTeamOnly) {
  lf::write_team_file("team00.sta", {lf::make_record("5/1/93", {row("ANN", "1B", {{H, 1}})})});
  name_copy(context.enter_date, "9/9/99");
  flags.flag_old_data = 1;
  flags.flag_old_known = 1;
  keys("sox\n");
  load_total_data();
  EXPECT_EQ(name_text(current_page.name[0]), "ANN");
  EXPECT_EQ(name_text(context.enter_date), "9/9/99");
  EXPECT_EQ(flags.flag_old_data, 1);
  EXPECT_EQ(flags.flag_old_known, 1);

  name_copy(context.team_name, "");
  // A reload would put ANN back here and a cleared page would show "*", so KEPT proves that
  // neither happened.
  name_copy(current_page.name[0], "KEPT");
  keys("nobody\nn\n");
  load_total_data();
  EXPECT_EQ(name_text(context.team_name), "");
  EXPECT_EQ(name_text(current_page.name[0]), "KEPT") << "no team chosen: the page is not touched";
}

TEST_F(TotalsTest, RunsAnyNumberOfTimes) {
  std::vector<lf::Record> season;
  for (int g = 0; g < 20; ++g) season.push_back(lf::make_record(std::to_string(g) + "/5/93", {row("ANN", "1B", {{H, 1}, {AB, 4}})}));
  lf::write_team_file("team00.sta", season);
  // Totals added to the old page would give 40 hits on the second run. Each run must give 20 hits
  // and 20 / 80 = 0.25, both exact in a float.
  for (int run = 0; run < 2000; ++run) {
    name_copy(context.team_name, "SOX");
    load_total_data();
    ASSERT_EQ(current_page.data[H][0], 20.0f) << run;
    ASSERT_EQ(current_page.data[AVE][0], 0.25f) << run;
  }
}

// The scratch folder has no team00.sta. Had nothing been thrown, fatal_message would return an
// empty string and the comparison would fail.
TEST_F(TotalsTest, MissingTeamFileEndsTheProgram) {
  name_copy(context.team_name, "SOX");
  EXPECT_EQ(fatal_message([] { load_total_data(); }), "Can't open data file for read.\n");
}

}  // namespace
}  // namespace store_test

}  // namespace dugout

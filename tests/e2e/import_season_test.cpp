// The real 1993 season (the season folder's games.csv, see its README)
// imported into a fresh folder by dugout-import: every team's season equals
// the sums of the file, pitchers' ERAs are ER x 9 / (IPOUTS / 3), the team
// with 51 names is warned about, a second import is refused, and the
// export of the imported league imports back into the same bytes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>

#include "e2e/import_fixture.h"
#include "support/external_program.h"
#include "support/season_data.h"

namespace dugout {
namespace {

namespace lf = league_files;

// A player's sums over the season, the 14 counts of games.csv.
using Sums = std::array<long, season_data::kCsvCounts>;

// Indexing the map makes a player's entry with all 14 counts at zero the first time the name comes
// up, so the loop can add without a check. Lines are joined by name alone: a player with two lines
// in one game, or lines in many games, ends as one entry.
std::map<std::string, Sums> file_sums(const season_data::Team& team) {
  std::map<std::string, Sums> sums;
  for (const auto& game : team.games)
    for (const auto& game_line : game.lines) {
      Sums& player = sums[game_line.name];
      for (int c = 0; c < season_data::kCsvCounts; ++c) player[c] += game_line.counts[c];
    }
  return sums;
}

// The stat column of each of the 14 counts (IPOUTS goes to IPs, in thirds).
constexpr int kStatOfCount[season_data::kCsvCounts] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14};

// The season is loaded and imported once for the whole suite, and the tests read the same folder
// and the same run's output. A test must therefore leave the files of the shared folder as they
// were; one that needs another league makes a ScratchDir of its own.
class ImportSeason : public ::testing::Test {
 protected:
  // The folder has to exist before the import runs: the import gets no -C and writes into the
  // current directory, which a new ScratchDir becomes. The run is kept with its status and texts,
  // so that tests can check the summary and the warnings without importing again.
  static void SetUpTestSuite() {
    teams_ = new std::vector<season_data::Team>(season_data::load_season(season_data::games_csv_path()));
    folder_ = new ScratchDir();
    first_ = new import_test::Run(import_test::import({season_data::games_csv_path()}));
  }
  // Plain pointers tie the three objects to the suite and not to the end of the program. They go
  // in the reverse order of their making.
  static void TearDownTestSuite() {
    delete first_;
    delete folder_;
    delete teams_;
  }
  // A test that made a ScratchDir has moved the process elsewhere, so each test starts by going
  // back to the shared folder. The relative names in the tests, such as index.sta and ".", depend
  // on it.
  void SetUp() override { ASSERT_EQ(::chdir(folder_->path().c_str()), 0); }

  static std::vector<season_data::Team>* teams_;
  static ScratchDir* folder_;
  static import_test::Run* first_;
};
// Static pointers start as null and point to something only once SetUpTestSuite has run.
std::vector<season_data::Team>* ImportSeason::teams_;
ScratchDir* ImportSeason::folder_;
import_test::Run* ImportSeason::first_;

TEST_F(ImportSeason, EveryTeamsSeasonIsTheSumOfTheFile) {
  ASSERT_EQ(first_->status, 0) << first_->err;
  // The folder was empty before the import, so all 14 teams count as new.
  EXPECT_NE(first_->out.find("31570 lines, 14 teams (14 new)"), std::string::npos) << first_->out;
  const auto slots = lf::parse_index(read_file("index.sta"));
  for (const season_data::Team& team : *teams_) {
    SCOPED_TRACE(team.name);
    // -1 stands for a team the index does not hold. The assertion after the search stops the test
    // there, before a file name is made from it.
    int slot = -1;
    for (int k = 0; k < lf::kTeamSlots; ++k)
      if (slots[k] == team.name) slot = k;
    ASSERT_GE(slot, 0);
    // The stored floats are added up in doubles, so that this sum adds next to no rounding of its
    // own. Rows named "*" are passed over, as they would otherwise count as one more player.
    std::map<std::string, std::array<double, 16>> stored;
    for (const lf::Record& record : lf::read_team_file(lf::team_file_name(slot)))
      for (const lf::Row& row : record.rows)
        if (row.name != "*")
          for (int c = 0; c < 16; ++c) stored[row.name][c] += row.stats[c];
    const auto sums = file_sums(team);
    // The same number of names, together with each name of the file being found below, means that
    // the two sets of players are equal: no player is lost and none is added.
    ASSERT_EQ(stored.size(), sums.size());
    for (const auto& [player, counts] : sums) {
      SCOPED_TRACE(player);
      ASSERT_TRUE(stored.count(player));
      for (int c = 0; c < season_data::kCsvCounts; ++c) {
        const double want = c == season_data::kIpOutsCount ? static_cast<double>(counts[c]) / 3.0 : static_cast<double>(counts[c]);
        // Count 10 is compared with column 11, because the table of columns skips 10. The
        // tolerance is for innings stored as float thirds: 275 outs are 91.6667, added up from
        // many rounded values.
        EXPECT_NEAR(stored[player][kStatOfCount[c]], want, 1e-3) << "count " << c;
      }
    }
  }
}

TEST_F(ImportSeason, EveryGamesEraIsEarnedRunsTimesNineOverThirds) {
  int pitchers = 0;
  for (int slot = 0; slot < 14; ++slot)
    for (const lf::Record& record : lf::read_team_file(lf::team_file_name(slot)))
      for (const lf::Row& row : record.rows) {
        // A row without innings has no quotient to check, and dividing by its outs would be a
        // division by zero.
        if (row.name == "*" || row.stats[12] == 0.0f) continue;
        // Rounding gets the whole outs back from the float: 2.3333333 innings times 3 is about 7,
        // so 7 outs. The next check turns them into innings again and wants the very same float.
        const double outs = std::round(row.stats[12] * 3.0);
        EXPECT_FLOAT_EQ(row.stats[12], static_cast<float>(outs / 3.0)) << "innings are exact thirds";
        // Two earned runs in 7 outs give 2 x 9 / 2.3333 = 7.714.
        EXPECT_NEAR(row.stats[15], row.stats[11] * 9.0 / (outs / 3.0), 0.0005) << row.name << " " << record.date;
        ++pitchers;
      }
  // Without a lower bound the test would also pass if the files held no pitchers at all.
  EXPECT_GT(pitchers, 7000);
}

TEST_F(ImportSeason, SeasonErasOfTheReportAreEarnedRunsTimesNineOverThirds) {
  NEEDS_PROGRAM("python3", "python3");
  int pitchers = 0;
  for (const season_data::Team& team : *teams_) {
    const import_test::Run season = report_tool::report({"season", team.name, "--pitching", "--format", "csv"});
    ASSERT_EQ(season.status, 0) << season.err;
    const auto rows = report_tool::python_csv(season.out);
    // The loop below takes its figures by position, so the headings are checked first; a moved
    // column fails here and not as a puzzling number.
    ASSERT_EQ(rows[0][4], "Innings pitched");
    ASSERT_EQ(rows[0][5], "IPOUTS");
    ASSERT_EQ(rows[0][8], "Earned run average");
    const auto sums = file_sums(team);
    for (std::size_t r = 1; r < rows.size(); ++r) {
      SCOPED_TRACE(team.name + " " + rows[r][1]);
      // at() throws for a name the file does not have, so a player made up by the report fails the
      // test.
      const Sums& counts = sums.at(rows[r][1]);
      const long outs = counts[season_data::kIpOutsCount];
      // The season's innings are floats added up game by game, yet they
      // read as the file's outs: 275 is 91.2.
      EXPECT_EQ(rows[r][4], std::to_string(outs / 3) + "." + std::to_string(outs % 3));
      EXPECT_EQ(rows[r][5], std::to_string(outs));
      // With no outs there is no quotient, and what the report writes as the average is left
      // unchecked.
      if (outs == 0) continue;
      // From the outs, not from the innings' float: to two decimals of the
      // single-precision quotient, as every figure is written.
      const double want = static_cast<double>(counts[10]) * 27.0 / static_cast<double>(outs);
      char text[32];
      // The factor 27 is nine innings of three outs: 20 earned runs in 275 outs are 540 / 275 =
      // 1.9636, written 1.96. The cast to float comes before the printing because a value close to
      // a half cent can round the other way as a double.
      std::snprintf(text, sizeof text, "%.2f", static_cast<double>(static_cast<float>(want)));
      EXPECT_EQ(rows[r][8], text);
      ++pitchers;
    }
  }
  EXPECT_GT(pitchers, 250);
}

TEST_F(ImportSeason, TheTeamWithFiftyOneNamesIsWarnedAbout) {
  EXPECT_NE(first_->err.find("warning: team REDS now has more player names than the 50 rows of a season list; "
                             "left out of its season lists: KESSINGER"),
            std::string::npos)
      << first_->err;
}

TEST_F(ImportSeason, BondsHitsFortySixHomeRuns) {
  NEEDS_PROGRAM("python3", "python3");
  const import_test::Run leaders = report_tool::report({"leaders", "--stat", "hr", "--format", "csv"});
  ASSERT_EQ(leaders.status, 0);
  const auto rows = report_tool::python_csv(leaders.out);
  ASSERT_GT(rows.size(), 1u);
  EXPECT_EQ(rows[1][1], "BONDS");
  EXPECT_NE(std::find(rows[0].begin(), rows[0].end(), "Home runs"), rows[0].end());
  // The column is looked up by its heading, so the test does not depend on where the report puts
  // home runs. Row 0 holds the headings and row 1 the leader.
  const auto column = std::find(rows[0].begin(), rows[0].end(), "Home runs") - rows[0].begin();
  EXPECT_EQ(rows[1][static_cast<std::size_t>(column)], "46");
}

TEST_F(ImportSeason, ASecondImportOfTheSameFileIsRefusedAndChangesNothing) {
  const auto before = import_test::league_bytes(".");
  const import_test::Run again = import_test::import({season_data::games_csv_path()});
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.err.find("games.csv:2: team BRAVES already holds a game dated 4/5/93"), std::string::npos);
  EXPECT_NE(again.err.find("nothing was changed"), std::string::npos);
  EXPECT_EQ(import_test::league_bytes("."), before);
}

TEST_F(ImportSeason, TheSameInputGivesTheSameBytesAndTheExportImportsBackIntoThem) {
  // The bytes are read before the next ScratchDir moves the process out of the shared folder. For
  // the same reason the two reports below name that folder with -C.
  const auto imported = import_test::league_bytes(".");
  ScratchDir again;
  ASSERT_EQ(import_test::import({season_data::games_csv_path()}).status, 0);
  EXPECT_EQ(import_test::league_bytes("."), imported) << "the import writes the same bytes every time";

  const import_test::Run exported = report_tool::report({"-C", folder_->path(), "games", "--format", "csv"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  // A doubleheader's lines are one record of the date: its two games come
  // back with the schedule.
  const import_test::Run schedule = report_tool::report({"-C", folder_->path(), "schedule"});
  ASSERT_EQ(schedule.status, 0) << schedule.err;
  ScratchDir fresh;
  const import_test::Run back = import_test::import({"-"}, exported.out);
  ASSERT_EQ(back.status, 0) << back.err;
  // The lines go in before the schedule, because a schedule may only name teams that the league
  // already has.
  const import_test::Run games = import_test::import({"--schedule", "-"}, schedule.out);
  ASSERT_EQ(games.status, 0) << games.err;
  // The comparison is made inside EXPECT_TRUE so that a failure prints the short message and not
  // the bytes of two whole leagues.
  EXPECT_TRUE(import_test::league_bytes(".") == imported) << "the league exported and imported is not the same";
}

}  // namespace
}  // namespace dugout

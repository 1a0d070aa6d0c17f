// The bundled 1993 National League season, imported as it comes (every
// line with its game id) and as a league would type it (lines without
// ids, then a schedule of its own dates and teams): the standings are the
// published final table, and the results hold every game of the season.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

#include "e2e/import_fixture.h"
#include "support/scratch_dir.h"
#include "support/season_data.h"

namespace dugout {
namespace {

std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  if (!line.empty() && line.back() == ',') fields.push_back("");
  return fields;
}

std::vector<std::vector<std::string>> csv_rows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) rows.push_back(split(line));
  }
  return rows;
}

std::string season_file(const std::string& name) { return read_file(std::string(DUGOUT_SEASON_DIR) + "/" + name); }

// The published final standings of the 1993 National League: wins,
// losses, ties (Chicago and Montreal drew 2-2 on May 28) and runs allowed;
// runs scored are team_totals.csv's R.
struct Published {
  const char* team;
  int wins, losses, ties, runs_allowed;
};
constexpr Published kPublished[] = {
    {"BRAVES", 104, 58, 0, 559},   {"GIANTS", 103, 59, 0, 636},  {"ASTROS", 85, 77, 0, 630},
    {"DODGERS", 81, 81, 0, 662},   {"REDS", 73, 89, 0, 785},     {"ROCKIES", 67, 95, 0, 967},
    {"PADRES", 61, 101, 0, 772},   {"PHILLIES", 97, 65, 0, 740}, {"EXPOS", 94, 68, 1, 682},
    {"CARDINALS", 87, 75, 0, 744}, {"CUBS", 84, 78, 1, 739},     {"PIRATES", 75, 87, 0, 806},
    {"MARLINS", 64, 98, 0, 724},   {"METS", 59, 103, 0, 744},
};

std::map<std::string, std::string> published_runs_scored() {
  const auto rows = csv_rows(season_file("team_totals.csv"));
  const auto& header = rows.front();
  const auto column = [&](const char* name) {
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
  };
  std::map<std::string, std::string> runs;
  for (std::size_t r = 1; r < rows.size(); ++r) runs[rows[r][column("TEAM_NAME")]] = rows[r][column("R")];
  return runs;
}

// The standings CSV as TEAM -> W, L, T, RS, RA.
std::map<std::string, std::vector<std::string>> standings_of(const std::string& folder) {
  const report_tool::Run run = report_tool::report({"-C", folder, "standings", "--format", "csv"});
  EXPECT_EQ(run.status, 0) << run.err;
  const auto rows = csv_rows(run.out);
  std::map<std::string, std::vector<std::string>> table;
  EXPECT_EQ(rows.at(0), (std::vector<std::string>{"TEAM", "W", "L", "T", "PCT", "GB", "RS", "RA", "DIFF", "HOME",
                                                  "AWAY", "STREAK", "LAST10"}));
  for (std::size_t r = 1; r < rows.size(); ++r)
    table[rows[r][0]] = {rows[r][1], rows[r][2], rows[r][3], rows[r][6], rows[r][7]};
  return table;
}

void expect_published(const std::map<std::string, std::vector<std::string>>& standings) {
  const std::map<std::string, std::string> scored = published_runs_scored();
  ASSERT_EQ(standings.size(), 14u);
  for (const Published& team : kPublished) {
    SCOPED_TRACE(team.team);
    ASSERT_TRUE(standings.count(team.team));
    EXPECT_EQ(standings.at(team.team),
              (std::vector<std::string>{std::to_string(team.wins), std::to_string(team.losses),
                                        std::to_string(team.ties), scored.at(team.team),
                                        std::to_string(team.runs_allowed)}));
  }
}

class SeasonStandings : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new ScratchDir;
    const import_test::Run run = import_test::import({season_data::games_csv_path()});
    ASSERT_EQ(run.status, 0) << run.err;
  }
  static void TearDownTestSuite() {
    delete folder_;
    folder_ = nullptr;
  }
  static ScratchDir* folder_;
};
ScratchDir* SeasonStandings::folder_ = nullptr;

TEST_F(SeasonStandings, ImportedWithGameIdsTheyAreThePublishedFinalTable) {
  expect_published(standings_of(folder_->path()));
}

TEST_F(SeasonStandings, TheResultsHoldEveryGameAndEachDoubleheaderAsTwo) {
  const report_tool::Run run = report_tool::report({"-C", folder_->path(), "results", "--format", "csv"});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto rows = csv_rows(run.out);
  ASSERT_EQ(rows.front(), (std::vector<std::string>{"DATE", "GAME", "AWAY", "AWAY_R", "HOME", "HOME_R", "STATUS"}));
  EXPECT_EQ(rows.size() - 1, 1135u);
  std::map<std::string, int> second_games;  // home team and date
  int played = 0;
  for (std::size_t r = 1; r < rows.size(); ++r) {
    played += rows[r][6] == "played";
    if (rows[r][1] == "2") ++second_games[rows[r][4] + " " + rows[r][0]];
  }
  EXPECT_EQ(played, 1135);
  EXPECT_EQ(second_games.size(), 13u);
  // Each second game follows the first of the same two teams that day.
  for (std::size_t r = 1; r < rows.size(); ++r) {
    if (rows[r][1] != "2") continue;
    EXPECT_TRUE(rows[r - 1][1] == "1" && rows[r - 1][0] == rows[r][0] && rows[r - 1][4] == rows[r][4])
        << rows[r][0] << " " << rows[r][4];
  }
  // In calendar order: the first and the last day of the season.
  EXPECT_EQ(rows[1][0], "4/5/93");
  EXPECT_EQ(rows.back()[0], "10/3/93");
}

TEST_F(SeasonStandings, TypedAsALeagueWouldTheyAreTheSame) {
  // The lines without their game ids, as the screens would have them.
  std::stringstream games(season_file("games.csv"));
  std::string line, lines;
  std::getline(games, line);
  const std::vector<std::string> header = split(line);
  ASSERT_EQ(header.back(), "GAME_ID");
  const auto column = [&](const char* name) {
    return static_cast<std::size_t>(std::find(header.begin(), header.end(), name) - header.begin());
  };
  lines = line.substr(0, line.rfind(',')) + "\n";
  // The schedule of the season's own dates and teams, visitors first; the
  // games of a doubleheader with their scores typed, as the lines of the
  // date cannot tell them apart.
  struct Game {
    std::string date, away, home, number;
    std::map<std::string, int> runs;
  };
  std::vector<Game> order;
  std::map<std::string, std::size_t> of_id;
  while (std::getline(games, line)) {
    lines += line.substr(0, line.rfind(',')) + "\n";
    const std::vector<std::string> fields = split(line);
    const std::string& id = fields.back();
    const auto [at, fresh] = of_id.try_emplace(id, order.size());
    if (fresh) order.push_back({fields[column("DATE")], fields[column("TEAM_NAME")], "", id.substr(id.size() - 1), {}});
    Game& game = order[at->second];
    if (fields[column("TEAM_NAME")] != game.away) game.home = fields[column("TEAM_NAME")];
    game.runs[fields[column("TEAM_NAME")]] += std::stoi(fields[column("R")]);
  }
  std::string schedule = "DATE,AWAY,HOME,GAME,AWAY_R,HOME_R\n";
  for (const Game& game : order) {
    schedule += game.date + "," + game.away + "," + game.home;
    if (game.number == "0") schedule += ",,,\n";
    else
      schedule += "," + game.number + "," + std::to_string(game.runs.at(game.away)) + "," +
                  std::to_string(game.runs.at(game.home)) + "\n";
  }
  ScratchDir typed;
  const import_test::Run imported = import_test::import({"-"}, lines);
  ASSERT_EQ(imported.status, 0) << imported.err;
  EXPECT_FALSE(file_exists(typed.file("games.txt"))) << "lines without game ids make no games";
  const import_test::Run scheduled = import_test::import({"--schedule", "-"}, schedule);
  ASSERT_EQ(scheduled.status, 0) << scheduled.err;
  EXPECT_NE(scheduled.out.find("1135 games read (1135 new, 0 changed)"), std::string::npos) << scheduled.out;
  expect_published(standings_of(typed.path()));
  const report_tool::Run check = report_tool::report({"check"});
  EXPECT_EQ(check.out.find("games.txt"), std::string::npos) << check.out;
}

TEST_F(SeasonStandings, AsOfADateOnlyTheGamesUpToItCount) {
  const report_tool::Run run =
      report_tool::report({"-C", folder_->path(), "standings", "--as-of", "4/5/93", "--format", "json"});
  ASSERT_EQ(run.status, 0) << run.err;
  const report_tool::Run decided = report_tool::jq("[.tables[0].rows[] | .W + .L] | add", run.out);
  ASSERT_EQ(decided.status, 0) << decided.err;
  // Five games on opening day, a win and a loss each.
  EXPECT_EQ(decided.out, "10\n");
}

}  // namespace
}  // namespace dugout

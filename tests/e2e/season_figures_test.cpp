// The real 1993 season imported with its exact outs (the season folder's
// games.csv, see its README), as the tools and the site show it: McMICHAEL
// pitched 275 outs, 91.2 innings, in CSV, JSON, the game log and the site,
// while the text that equals the screen keeps its whole number; and the
// site's rate boards are the season's leaders, worked out here from the
// file and held against the published season totals.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "e2e/import_fixture.h"
#include "support/external_program.h"
#include "support/scratch_dir.h"
#include "support/season_data.h"

namespace dugout {
namespace {

using report_tool::report;

class SeasonFigures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    teams_ = new std::vector<season_data::Team>(season_data::load_season(season_data::games_csv_path()));
    folder_ = new ScratchDir();
    ASSERT_EQ(::chdir(folder_->path().c_str()), 0);
    const import_test::Run imported = import_test::import({season_data::games_csv_path()});
    ASSERT_EQ(imported.status, 0) << imported.err;
    const import_test::Run built = report({"site", "site"});
    ASSERT_EQ(built.status, 0) << built.err;
  }
  static void TearDownTestSuite() {
    delete folder_;
    delete teams_;
  }
  void SetUp() override { ASSERT_EQ(::chdir(folder_->path().c_str()), 0); }

  static std::vector<season_data::Team>* teams_;
  static ScratchDir* folder_;
};
std::vector<season_data::Team>* SeasonFigures::teams_;
ScratchDir* SeasonFigures::folder_;

// The line of `run`'s output that holds `text`.
std::string line_with(const std::string& out, const std::string& text) {
  const std::size_t at = out.find(text);
  if (at == std::string::npos) return "";
  const std::size_t start = out.rfind('\n', at) + 1;
  return out.substr(start, out.find('\n', at) - start);
}

TEST_F(SeasonFigures, McMichaelPitchedNinetyOneAndTwoThirdsEverywhereButTheScreensText) {
  NEEDS_PROGRAM("jq", "jq");
  // 21 earned runs and 89 strike-outs in 275 outs: ERA 21 x 27 / 275, K/9 89 x 27 / 275.
  const auto csv = report({"season", "BRAVES", "--pitching", "-f", "csv"});
  ASSERT_EQ(csv.status, 0) << csv.err;
  EXPECT_EQ(line_with(csv.out, "Team,"),
            "Team,Name,Position,Earned runs,Innings pitched,IPOUTS,Strike-outs pitched,Walks allowed,"
            "Earned run average,Strike-outs per nine innings,Walks per nine innings\r");
  EXPECT_EQ(line_with(csv.out, ",MCMICHAEL,"), "BRAVES,MCMICHAEL,P,21,91.2,275,89,29,2.06,8.74,2.85\r");

  const auto json = report({"season", "BRAVES", "--pitching", "-f", "json"});
  ASSERT_EQ(json.status, 0) << json.err;
  EXPECT_EQ(report_tool::jq(".lists[0].players[] | select(.name == \"MCMICHAEL\") | "
                            "[.innings_pitched, .outs_pitched, .earned_run_average, .strike_outs_per_nine] | @tsv",
                            json.out)
                .out,
            "91.2\t275\t2.06\t8.74\n");

  // The text equals the screen's season list: innings as a whole number.
  const auto text = report({"season", "BRAVES", "--pitching"});
  EXPECT_EQ(line_with(text.out, " MCMICHAEL "), " MCMICHAEL | P|  21|  92|  89|  29| 2.062|");
  // His game log is no screen's: its season line in notation.
  const auto log = report({"player", "MCMICHAEL", "BRAVES"});
  EXPECT_EQ(line_with(log.out.substr(log.out.find("Game Log Pitching")), " Season "),
            " Season    | P|  21|91.2|  89|  29| 2.062|");

  const std::string team = read_file("site/team-braves.html");
  EXPECT_NE(team.find(">MCMICHAEL</a></th><td class=\"text\">P</td><td>21</td><td>91.2</td><td>89</td><td>29</td>"
                      "<td>2.06</td><td>8.74</td><td>2.85</td></tr>"),
            std::string::npos);
  const std::string player = read_file("site/player-braves-mcmichael.html");
  EXPECT_NE(player.find("<td class=\"text\">P</td><td>21</td><td>91.2</td><td>89</td><td>29</td><td>2.06</td>"),
            std::string::npos);
  EXPECT_EQ(player.find("<td>92</td>"), std::string::npos);
}

// A player's season as the site's boards take it: the sums of his lines.
struct Season {
  std::string name, team;
  std::array<long, season_data::kCsvCounts> counts{};
};

// The figures of a board, as written: OBP (H + BB) / (AB + BB + SF), SLG
// total bases / AB, OPS their sum, K/9 strike-outs x 27 / outs; each a
// float first, as every figure is.
struct Figure {
  const char* board;
  bool pitching;
  double (*of)(const std::array<long, season_data::kCsvCounts>& c);
  int places;
};

float f32(double value) { return static_cast<float>(value); }
double on_base(const std::array<long, season_data::kCsvCounts>& c) {
  return f32(static_cast<double>(c[0] + c[5]) / static_cast<double>(c[1] + c[5] + c[9]));
}
double slugging(const std::array<long, season_data::kCsvCounts>& c) {
  return f32(static_cast<double>(c[0] + c[6] + 2 * c[7] + 3 * c[3]) / static_cast<double>(c[1]));
}
double ops(const std::array<long, season_data::kCsvCounts>& c) {
  return f32(static_cast<double>(on_base(c)) + static_cast<double>(slugging(c)));
}
double per_nine(const std::array<long, season_data::kCsvCounts>& c) {
  return f32(static_cast<double>(c[12]) * 27.0 / static_cast<double>(c[season_data::kIpOutsCount]));
}

std::string fixed(double value, int places) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", places, value);
  return text;
}

TEST_F(SeasonFigures, TheRateBoardsAreTheSeasonsQualifiedLeaders) {
  // Every name's season on his team, and who qualifies: 3.1 plate
  // appearances or 1 inning a team game, a team's games its stored dates
  // (a doubleheader's two games are one date).
  std::vector<Season> hitters, pitchers;
  for (const season_data::Team& team : *teams_) {
    std::set<std::string> dates;
    std::map<std::string, Season> seasons;
    std::map<std::string, std::string> first_position;
    for (const season_data::TeamGame& game : team.games) {
      dates.insert(game.date.substr(0, game.date.find('-')));
      for (const season_data::GameLine& line : game.lines) {
        Season& season = seasons[line.name];
        season.name = line.name;
        season.team = team.name;
        first_position.emplace(line.name, line.position);
        for (int c = 0; c < season_data::kCsvCounts; ++c) season.counts[c] += line.counts[c];
      }
    }
    const double team_games = static_cast<double>(dates.size());
    for (const auto& [name, season] : seasons) {
      const auto& c = season.counts;
      if (static_cast<double>(c[1] + c[5] + c[9]) >= 3.1 * team_games && c[1] > 0) hitters.push_back(season);
      const bool pitcher = first_position[name] == "P" || c[10] != 0;
      if (pitcher && static_cast<double>(c[season_data::kIpOutsCount]) >= 3.0 * team_games) pitchers.push_back(season);
    }
  }
  ASSERT_GT(hitters.size(), 50u);
  ASSERT_GT(pitchers.size(), 20u);

  const std::string home = read_file("site/index.html");
  const Figure figures[] = {{"board-on_base", false, on_base, 3},
                            {"board-slugging", false, slugging, 3},
                            {"board-on_base_plus_slugging", false, ops, 3},
                            {"board-strike_outs_per_nine", true, per_nine, 2}};
  std::map<std::string, std::string> leader;
  for (const Figure& figure : figures) {
    SCOPED_TRACE(figure.board);
    std::vector<std::pair<double, const Season*>> ranked;
    for (const Season& season : figure.pitching ? pitchers : hitters) ranked.push_back({figure.of(season.counts), &season});
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    const std::vector<std::string> shown = report_tool::board_rows(home, figure.board);
    ASSERT_EQ(shown.size(), 10u);
    // The ten figures in order, and the names where no tie can swap them.
    for (std::size_t i = 0; i < shown.size(); ++i) {
      const std::string text = fixed(ranked[i].first, figure.places);
      EXPECT_EQ(shown[i].substr(shown[i].rfind(' ') + 1), text) << i;
      if (ranked[i].first != ranked[i + 1].first && (i == 0 || ranked[i].first != ranked[i - 1].first)) {
        EXPECT_EQ(shown[i], ranked[i].second->name + " " + ranked[i].second->team + " " + text) << i;
      }
    }
    leader[figure.board] = shown.front();
  }

  // The published season (season_totals.csv) names the same leaders with
  // the same figures: BONDS's OBP without his two hit by pitch, .457 where
  // the published one is .458; RIJO's 227 strike-outs in 257 1/3 innings.
  const std::string games = season_data::games_csv_path();
  std::ifstream totals(games.substr(0, games.rfind('/')) + "/season_totals.csv");
  ASSERT_TRUE(totals.good());
  std::map<std::string, std::array<long, season_data::kCsvCounts>> published;
  std::string row;
  std::getline(totals, row);  // PLAYER_ID,TEAM,H,AB,RBI,HR,SO,BB,2B,3B,R,SF,ER,IPOUTS,PSO,PBB
  while (std::getline(totals, row)) {
    std::stringstream fields(row);
    std::string id, team, value;
    std::getline(fields, id, ',');
    std::getline(fields, team, ',');
    std::array<long, season_data::kCsvCounts> counts{};
    for (int c = 0; c < season_data::kCsvCounts && std::getline(fields, value, ','); ++c) counts[c] = std::stol(value);
    published[id + " " + team] = counts;
  }
  const auto& bonds = published.at("bondsba01 SFN");
  EXPECT_EQ(leader["board-on_base"], "BONDS GIANTS " + fixed(on_base(bonds), 3));
  EXPECT_EQ(leader["board-on_base"], "BONDS GIANTS 0.457");
  EXPECT_EQ(leader["board-slugging"], "BONDS GIANTS " + fixed(slugging(bonds), 3));
  EXPECT_EQ(leader["board-on_base_plus_slugging"], "BONDS GIANTS " + fixed(ops(bonds), 3));
  const auto& rijo = published.at("rijojo01 CIN");
  EXPECT_EQ(rijo[season_data::kIpOutsCount], 772);
  EXPECT_EQ(leader["board-strike_outs_per_nine"], "RIJO REDS " + fixed(per_nine(rijo), 2));
}

}  // namespace
}  // namespace dugout

// The real 1993 season written into team files by the tests' own writer,
// then read back through the season totals and the league leaders. The
// expected figures are the test's own sums over games.csv (see
// support/season_data.h for how dates and innings are mapped).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "dialogs/page_loads.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "model/stat_columns.h"
#include "screens/league_leaders.h"
#include "support/league_files.h"
#include "support/scratch_dir.h"
#include "support/season_data.h"

namespace dugout {

namespace {

using season_data::Team;

struct Expected {
  std::string name;
  std::string position;
  std::array<double, kStats> values{};
};

// One season row per name in order of first appearance, at most 50 names;
// AVE and ERA from the sums (0 while their divisor sum is 0, as every
// stored game value then was).
std::vector<Expected> expected_totals(const Team& team) {
  std::vector<Expected> rows;
  std::map<std::string, std::size_t> row_of;
  for (const auto& game : team.games) {
    for (const auto& line : game.lines) {
      auto found = row_of.find(line.name);
      if (found == row_of.end()) {
        if (rows.size() == static_cast<std::size_t>(kRows)) continue;  // the 51st name is left out
        found = row_of.emplace(line.name, rows.size()).first;
        rows.push_back(Expected{line.name, line.position, {}});
      }
      const std::array<float, kStats> v = season_data::page_values(line);
      for (int c : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14}) rows[found->second].values[c] += v[c];
    }
  }
  for (Expected& row : rows) {
    auto& v = row.values;
    v[kAverage] = v[kAtBats] != 0 ? static_cast<float>(v[kHits] / v[kAtBats]) : 0.0;
    v[kEra] = v[kInnings] != 0 ? static_cast<float>(v[kEarnedRuns] * 9.0 / v[kInnings]) : 0.0;
  }
  return rows;
}

void write_season(const std::vector<Team>& teams) {
  season_data::write_league(teams);
  reset_globals();
  for (std::size_t slot = 0; slot < teams.size(); ++slot) name_copy(context.team_index[slot], teams[slot].name);
}

class Season : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { teams_ = new std::vector<Team>(season_data::load_season(season_data::games_csv_path())); }
  static void TearDownTestSuite() { delete teams_; }
  void SetUp() override {
    ASSERT_EQ(teams_->size(), 14u);
    write_season(*teams_);
  }
  static std::vector<Team>* teams_;
  ScratchDir dir_;
};
std::vector<Team>* Season::teams_ = nullptr;

TEST_F(Season, EveryPlayersSeasonLineIsTheSumOfHisGames) {
  int players = 0;
  for (std::size_t slot = 0; slot < teams_->size(); ++slot) {
    const Team& team = (*teams_)[slot];
    const std::vector<Expected> expected = expected_totals(team);
    name_copy(context.team_name, team.name);
    load_total_data();
    for (int r = 0; r < kRows; ++r) {
      if (static_cast<std::size_t>(r) >= expected.size()) {
        EXPECT_EQ(name_text(current_page.name[r]), "*") << team.code << " row " << r;
        continue;
      }
      const Expected& e = expected[static_cast<std::size_t>(r)];
      ASSERT_EQ(name_text(current_page.name[r]), e.name) << team.code << " row " << r;
      EXPECT_EQ(name_text(current_page.position[r]), e.position) << team.code << " " << e.name;
      for (int c = 0; c < kStats; ++c)
        EXPECT_EQ(current_page.data[c][r], static_cast<float>(e.values[c])) << team.code << " " << e.name << " column " << c;
      ++players;
    }
  }
  EXPECT_EQ(players, 584);  // 585 player-teams in the set, CIN's 51st left out
}

struct LeaderCase {
  const char* label;
  int list_kind;
  int column;
};

class SeasonLeaders : public Season, public ::testing::WithParamInterface<LeaderCase> {};

TEST_P(SeasonLeaders, AreTheBestFiftyOfTheLeague) {
  const LeaderCase& c = GetParam();
  // Every player of the league who can take part, with his team.
  std::map<std::pair<std::string, std::string>, Expected> everyone;
  std::vector<double> values;
  for (const Team& team : *teams_) {
    for (const Expected& e : expected_totals(team)) {
      const bool pitcher = e.position == "P" || e.values[kEarnedRuns] != 0;
      if (c.list_kind == 1 && !pitcher) continue;
      everyone[{team.name, e.name}] = e;
      values.push_back(e.values[c.column]);
    }
  }
  std::sort(values.begin(), values.end(), std::greater<>());
  values.resize(50);

  console_init(std::make_unique<ScriptedTerminal>(""));
  flags.flag_list = c.list_kind;
  flags.flag_sort = c.column;
  league_sort();

  EXPECT_EQ(context.team_name[0], '\0');
  for (int r = 0; r < 50; ++r) {
    const auto key = std::make_pair(std::string(name_text(current_page.lteam[r])), std::string(name_text(current_page.name[r])));
    auto found = everyone.find(key);
    ASSERT_NE(found, everyone.end()) << "row " << r << " " << key.first << " " << key.second;
    EXPECT_EQ(current_page.data[c.column][r], static_cast<float>(values[static_cast<std::size_t>(r)])) << "row " << r;
    for (int col = 0; col < kStats; ++col) EXPECT_EQ(current_page.data[col][r], static_cast<float>(found->second.values[col]));
    everyone.erase(found);  // no player is listed twice
  }
}

INSTANTIATE_TEST_SUITE_P(Columns, SeasonLeaders,
                         ::testing::Values(LeaderCase{"Hits", 0, kHits}, LeaderCase{"HomeRuns", 0, kHomeRuns},
                                           LeaderCase{"PitcherStrikeOuts", 1, kPitcherStrikeOuts}),
                         [](const ::testing::TestParamInfo<LeaderCase>& param) { return param.param.label; });

}  // namespace

}  // namespace dugout

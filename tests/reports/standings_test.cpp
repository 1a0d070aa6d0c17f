// The standings worked out from results: wins, losses and ties, the
// winning share and games behind, runs, home and away, the streak and the
// last ten, and the order of the table; the results from typed scores and
// from the runs of a date.
#include "reports/standings.h"

#include <gtest/gtest.h>

#include "model/globals.h"
#include "model/name_field.h"

namespace dugout {
namespace {

class Standings : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_globals();
    const char* teams[] = {"ANTS", "BEES", "CATS", "DOGS"};
    for (int slot = 0; slot < 4; ++slot) name_copy(context.team_index[slot], teams[slot]);
  }
  void game(const std::string& date, const char* away, const char* home, std::optional<GameScore> score,
            GameStatus status = GameStatus::kPlayed, int number = 1) {
    schedule_.games.push_back({date, number, away, home, status, score, ""});
  }
  std::vector<std::vector<std::string>> table(const DateRuns& runs = DateRuns(4)) {
    results_ = league_results(schedule_, 4, runs);
    return standings_tables(team_standings(results_, 4, std::nullopt), schedule_).front().rows;
  }
  LeagueSchedule schedule_;
  LeagueResults results_;
};

TEST_F(Standings, EachTeamsRecordInTheOrderOfItsShareThenItsWins) {
  // ANTS 3-1, BEES 2-1 with a tie, CATS 1-2, DOGS nothing decided.
  game("4/1/93", "ANTS", "BEES", GameScore{3, 2});
  game("4/2/93", "BEES", "ANTS", GameScore{5, 1});
  game("4/3/93", "ANTS", "CATS", GameScore{4, 0});
  game("4/4/93", "CATS", "ANTS", GameScore{1, 2});
  game("4/5/93", "BEES", "CATS", GameScore{2, 2});
  game("4/6/93", "CATS", "BEES", GameScore{0, 7});
  game("4/7/93", "BEES", "CATS", GameScore{1, 6});
  game("4/8/93", "DOGS", "CATS", std::nullopt, GameStatus::kPostponed);
  const auto rows = table();
  ASSERT_EQ(rows.size(), 4u);
  const std::vector<std::vector<std::string>> expected = {
      {"ANTS", "3", "1", "0", "0.750", "-", "10", "8", "2", "1-1", "2-0", "W2", "3-1"},
      {"BEES", "2", "2", "1", "0.500", "1.0", "17", "12", "5", "1-1", "1-1", "L1", "2-2-1"},
      {"CATS", "1", "3", "1", "0.250", "2.0", "9", "16", "-7", "1-1", "0-2", "W1", "1-3-1"},
      {"DOGS", "0", "0", "0", "", "1.0", "0", "0", "0", "0-0", "0-0", "", "0-0"},
  };
  EXPECT_EQ(rows, expected);
}

TEST_F(Standings, AForfeitIsAWinAndALossWithoutRunsAndTheLastTenAreTheLastTen) {
  for (int day = 1; day <= 12; ++day)
    game("5/" + std::to_string(day) + "/93", "ANTS", "BEES", GameScore{day <= 2 ? 0 : 1, day <= 2 ? 9 : 0},
         day <= 2 ? GameStatus::kForfeit : GameStatus::kPlayed);
  const auto rows = table();
  EXPECT_EQ(rows[0], (std::vector<std::string>{"ANTS", "10", "2", "0", "0.833", "-", "10", "0", "10", "0-0", "10-2",
                                               "W10", "10-0"}));
  EXPECT_EQ(rows[1][6], "0");  // the forfeit's nine runs count for no one
}

TEST_F(Standings, WithoutATypedScoreTheRunsOfTheDateGiveItWhereItIsTheOnlyGameOfBoth) {
  game("6/1/93", "ANTS", "BEES", std::nullopt);
  game("6/2/93", "ANTS", "BEES", std::nullopt);
  game("6/2/93", "ANTS", "BEES", std::nullopt, GameStatus::kPlayed, 2);
  game("6/3/93", "CATS", "DOGS", std::nullopt);
  DateRuns runs(4);
  runs[0] = {{"6/1/93", 4}, {"6/2/93", 9}};
  runs[1] = {{"6/1/93", 3}, {"6/2/93", 2}};
  runs[2] = {{"6/3/93", 1}};
  (void)table(runs);
  ASSERT_EQ(results_.games.size(), 4u);
  EXPECT_EQ(results_.games[0].score, (GameScore{4, 3}));
  EXPECT_TRUE(results_.games[0].from_lines);
  // A doubleheader's date holds both games' lines; one side only tells nothing.
  EXPECT_FALSE(results_.games[1].score);
  EXPECT_FALSE(results_.games[2].score);
  EXPECT_FALSE(results_.games[3].score);
  EXPECT_EQ(status_name(results_.games[0].shown_status()), std::string("played"));
}

TEST_F(Standings, GamesAreInCalendarOrderWhereEveryDateReadsAsOne) {
  game("10/1/93", "ANTS", "BEES", GameScore{1, 0});
  game("9/30/1993", "ANTS", "BEES", GameScore{0, 1});
  (void)table();
  EXPECT_TRUE(results_.calendar);
  EXPECT_EQ(results_.games.front().game->date, "9/30/1993");
  schedule_.games.push_back({"opening day", 1, "CATS", "DOGS", GameStatus::kScheduled, std::nullopt, ""});
  const auto rows = table();
  EXPECT_FALSE(results_.calendar);
  EXPECT_EQ(results_.games.front().game->date, "10/1/93");  // stored order
  EXPECT_EQ(rows[0][11], "L1");                              // ANTS lost the later one
}

}  // namespace
}  // namespace dugout

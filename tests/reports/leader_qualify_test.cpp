// Who takes part in a leader list under each rule.
#include <gtest/gtest.h>

#include "model/stat_columns.h"
#include "reports/leader_qualify.h"
#include "reports/report_rows.h"

namespace dugout {

namespace {

// Just the four columns the rules read; the rest stay 0.
std::array<float, kStats> line(float at_bats, float walks, float sacrifice_flies, float innings) {
  std::array<float, kStats> values{};
  values[kAtBats] = at_bats;
  values[kWalks] = walks;
  values[kSacrificeFlies] = sacrifice_flies;
  values[kInnings] = innings;
  return values;
}

// One player's line under one rule. `team_games` matters to kQualified only, whose threshold grows
// with the games; the fixed minimums are met or missed whatever it is.
struct QualifyCase {
  const char* what;
  QualifyRule rule;
  ListKind list_kind;
  std::array<float, kStats> values;
  std::size_t team_games;
  bool qualifies;
};

class Qualify : public ::testing::TestWithParam<QualifyCase> {};

TEST_P(Qualify, AsTheRuleSays) {
  const QualifyCase& c = GetParam();
  EXPECT_EQ(qualifies(c.rule, c.list_kind, c.values, c.team_games), c.qualifies) << c.what;
}

// The amount is 0 because this rule takes its threshold from the team's games: 3.1 plate
// appearances a game for hitters, one inning a game for pitchers.
const QualifyRule kQualified{Minimum::kQualified, 0};

// Meeting a threshold exactly is enough. Walks do not help towards an at-bats minimum (99 at bats
// and 50 walks fall short of 100), but they and sacrifice flies count for kQualified: 480 + 20 + 2
// = 502 fails, one more fly passes. 30 + 1 against 3.1 x 10 guards against a rounding error that
// would put the threshold just above 31. With no games the threshold is 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Qualify,
    ::testing::Values(
        QualifyCase{"no rule", {}, kHittingList, line(0, 0, 0, 0), 162, true},
        QualifyCase{"at bats met", {Minimum::kAtBats, 100}, kHittingList, line(100, 0, 0, 0), 0, true},
        QualifyCase{"at bats short", {Minimum::kAtBats, 100}, kHittingList, line(99, 50, 0, 0), 0, false},
        QualifyCase{"at bats bind no pitching list", {Minimum::kAtBats, 100}, kPitchingList, line(0, 0, 0, 0), 0, true},
        QualifyCase{"innings met", {Minimum::kInnings, 50}, kPitchingList, line(0, 0, 0, 50), 0, true},
        QualifyCase{"innings short", {Minimum::kInnings, 50}, kPitchingList, line(0, 0, 0, 49), 0, false},
        // 3.1 x 162 = 502.2: 502 plate appearances are short, 503 are enough.
        QualifyCase{"502 of 502.2", kQualified, kHittingList, line(480, 20, 2, 0), 162, false},
        QualifyCase{"503 of 502.2", kQualified, kHittingList, line(480, 20, 3, 0), 162, true},
        QualifyCase{"31 of 3.1 x 10, exactly", kQualified, kHittingList, line(30, 1, 0, 0), 10, true},
        QualifyCase{"one inning a game, exactly", kQualified, kPitchingList, line(0, 0, 0, 162), 162, true},
        QualifyCase{"an inning short", kQualified, kPitchingList, line(0, 0, 0, 161), 162, false},
        QualifyCase{"no games: everyone", kQualified, kPitchingList, line(0, 0, 0, 0), 0, true}));

// No rule gives no text. Innings read in thirds, so 40 and two thirds is 40.2, while a whole
// number drops its point: 4, not 4.0.
TEST(RuleText, SaysTheRuleOfTheList) {
  EXPECT_EQ(rule_text({}, kHittingList), "");
  EXPECT_EQ(rule_text({Minimum::kAtBats, 50}, kHittingList), "at least 50 at bats");
  EXPECT_EQ(rule_text({Minimum::kInnings, 40 + 2 / 3.0}, kPitchingList), "at least 40.2 innings pitched");
  EXPECT_EQ(rule_text({Minimum::kInnings, 4}, kPitchingList), "at least 4 innings pitched");
  EXPECT_EQ(rule_text(kQualified, kPitchingList), "at least 1 inning pitched a team game");
  EXPECT_EQ(rule_text(kQualified, kHittingList), "at least 3.1 plate appearances (AB + BB + SF) a team game");
}

}  // namespace

}  // namespace dugout

/*
 * Checks the computed averages, first as plain functions and then as updates of one row of a stats
 * page, where a zero divisor leaves the old figure.
 */
#include "model/stat_columns.h"

#include <gtest/gtest.h>

namespace dugout {

TEST(StatColumns, AverageAndEraAreRoundedOnceToSinglePrecision) {
  EXPECT_FLOAT_EQ(batting_average(3, 2), 1.5f);
  EXPECT_EQ(batting_average(1, 3), static_cast<float>(1.0 / 3.0));
  EXPECT_EQ(earned_run_average(2, 9), 2.0f);
  EXPECT_EQ(earned_run_average(1, 3), 3.0f);
  EXPECT_EQ(earned_run_average(7, 18), 3.5f);
  // Nine times the runs over the innings, 90 / 7, worked out in double and rounded once.
  EXPECT_EQ(earned_run_average(10, 7), static_cast<float>(90.0 / 7.0));
}

TEST(StatColumns, ZeroDivisorKeepsTheStoredValue) {
  float page[kStats][kRows] = {};
  page[kHits][4] = 2;
  page[kAverage][4] = 0.25f;
  page[kEarnedRuns][4] = 3;
  page[kEra][4] = 1.75f;
  recompute_average(page, 4);
  recompute_era(page, 4);
  EXPECT_EQ(page[kAverage][4], 0.25f);
  EXPECT_EQ(page[kEra][4], 1.75f);
  page[kAtBats][4] = 8;
  page[kInnings][4] = 9;
  recompute_average(page, 4);
  recompute_era(page, 4);
  EXPECT_EQ(page[kAverage][4], 0.25f);
  // 3 runs in 9 innings: 3 * 9 / 9 = 3.
  EXPECT_EQ(page[kEra][4], 3.0f);
}

}  // namespace dugout

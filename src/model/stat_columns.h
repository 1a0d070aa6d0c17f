// The 16 statistics of a row: columns 0 to 10 hitting, 11 to 15 pitching.
#pragma once

#include "model/globals.h"

namespace dugout {

enum StatColumn : int {
  kHits = 0,
  kAtBats = 1,
  kRbis = 2,
  kHomeRuns = 3,
  kStrikeOuts = 4,
  kWalks = 5,
  kDoubles = 6,
  kTriples = 7,
  kRunsScored = 8,
  kSacrificeFlies = 9,
  kAverage = 10,
  kEarnedRuns = 11,
  kInnings = 12,
  kPitcherStrikeOuts = 13,
  kPitcherWalks = 14,
  kEra = 15,
};

inline constexpr int kNoSort = 30;  // flag_sort when no stat was chosen

struct StatLabels {
  const char* entry;   // entry form label, nullptr for computed columns
  const char* report;  // report header label
  const char* sort;    // sort menu label
};

extern const StatLabels kStatLabels[kStats];

// AVE and ERA, each worked out in double precision and rounded once to single
// precision. A zero divisor leaves the old value: the caller keeps it.
float batting_average(float hits, float at_bats);
float earned_run_average(float earned_runs, float innings);

// Recomputes AVE (when At bats is not 0) and ERA (when IPs is not 0) of row r
// of a page laid out like `data`.
void recompute_average(float (&page)[kStats][kRows], int r);
void recompute_era(float (&page)[kStats][kRows], int r);

}  // namespace dugout

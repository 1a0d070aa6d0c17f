/*
 * Labels the stat columns and works out the two computed ones, AVE and ERA, from others in the
 * same row.
 */
#include "model/stat_columns.h"

namespace dugout {

// Indexed by StatColumn, so the order must match it: SOs and BBs stand twice, at 4 and 5 for
// hitting, at 13 and 14 for pitching.
const StatLabels kStatLabels[kStats] = {
    {"Hits", "Hits", "Hits."}, {"Atbat", "ABs", "Atbats."}, {"RBIs", "RBIs", "RBIs"},
    {"HRs", "HRs", "HRs"},     {"SOs", "SOs", "SOs"},       {"BBs", "BBs", "BBs"},
    {"2Bs", "2Bs", "2Bs"},     {"3Bs", "3Bs", "3Bs"},       {"RSs", "RSs", "RSs"},
    {"SFs", "SFs", "SFs"},     {nullptr, "AVE", "AVE"},     {"ERs", "ERs", "ERs"},
    {"IPs", "IPs", "IPs"},     {"SOs", "SOs", "SOs"},       {"BBs", "BBs", "BBs"},
    {nullptr, "ERA", "ERA"},
};

float batting_average(float hits, float at_bats) {
  return static_cast<float>(static_cast<double>(hits) / static_cast<double>(at_bats));
}

// 3 earned runs in 6 innings give 27 / 6 = 4.5.
float earned_run_average(float earned_runs, float innings) {
  return static_cast<float>(static_cast<double>(earned_runs) * 9.0 / static_cast<double>(innings));
}

void recompute_average(float (&page)[kStats][kRows], int r) {
  if (page[kAtBats][r] != 0.0f) page[kAverage][r] = batting_average(page[kHits][r], page[kAtBats][r]);
}

void recompute_era(float (&page)[kStats][kRows], int r) {
  if (page[kInnings][r] != 0.0f) page[kEra][r] = earned_run_average(page[kEarnedRuns][r], page[kInnings][r]);
}

}  // namespace dugout

#include "reports/leader_qualify.h"

#include <cmath>
#include <cstdio>

#include "model/stat_columns.h"
#include "reports/report_rows.h"
#include "reports/pack_data.h"
#include "store/game_line_columns.h"

namespace dugout {

namespace {

double wide(float value) { return static_cast<double>(value); }

// The innings a season's sum stands for, in exact thirds: added up in
// floats, 162 innings may be a hair under 162. No count of innings (a NaN)
// is below every minimum.
double innings(float stored) {
  const long outs = nearest_outs(stored);
  return outs < 0 ? -1.0 : static_cast<double>(outs) / 3.0;
}

// The fewest a row needs: whole games times a fraction would leave a
// qualified player a hair short by rounding, so the product is rounded to
// the tenth it is made of before it is compared.
double needed(const QualifyRule& rule, ListKind list_kind, std::size_t team_games) {
  if (rule.minimum != Minimum::kQualified) return rule.value;
  const double per_game = list_kind == kPitchingList ? kInningsPerGame : kPlateAppearancesPerGame;
  return std::round(per_game * static_cast<double>(team_games) * 10.0) / 10.0;
}

std::string number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Innings as they were typed: whole, or in baseball notation (50.2).
std::string innings_number(double innings) {
  const long outs = std::lround(innings * 3.0);
  return std::to_string(outs / 3) + (outs % 3 ? "." + std::to_string(outs % 3) : "");
}

}  // namespace

double plate_appearances(const std::array<float, kStats>& values) {
  return wide(values[kAtBats]) + wide(values[kWalks]) + wide(values[kSacrificeFlies]);
}

bool qualifies(const QualifyRule& rule, ListKind list_kind, const std::array<float, kStats>& values,
               std::size_t team_games) {
  const bool pitching = list_kind == kPitchingList;
  double measure = 0.0;
  switch (rule.minimum) {
    case Minimum::kNone: return true;
    case Minimum::kAtBats:
      if (pitching) return true;
      measure = wide(values[kAtBats]);
      break;
    case Minimum::kInnings:
      if (!pitching) return true;
      measure = innings(values[kInnings]);
      break;
    case Minimum::kQualified: measure = pitching ? innings(values[kInnings]) : plate_appearances(values); break;
  }
  // A NaN count never qualifies: the comparison is false.
  return measure >= needed(rule, list_kind, team_games);
}

void keep_qualified(TeamPage& page, const QualifyRule& rule, ListKind list_kind, std::size_t team_games) {
  if (rule.minimum == Minimum::kNone) return;
  keep_page_rows(page, [&](int r) {
    std::array<float, kStats> values{};
    for (int c = 0; c < kStats; ++c) values[c] = page.data[c][r];
    return qualifies(rule, list_kind, values, team_games);
  });
}

std::string rule_text(const QualifyRule& rule, ListKind list_kind) {
  const bool pitching = list_kind == kPitchingList;
  switch (rule.minimum) {
    case Minimum::kNone: return "";
    case Minimum::kAtBats: return pitching ? "" : "at least " + number(rule.value) + " at bats";
    case Minimum::kInnings: return pitching ? "at least " + innings_number(rule.value) + " innings pitched" : "";
    case Minimum::kQualified:
      return pitching ? "at least " + number(kInningsPerGame) + " inning pitched a team game"
                      : "at least " + number(kPlateAppearancesPerGame) + " plate appearances (AB + BB + SF) a team game";
  }
  return "";
}

}  // namespace dugout

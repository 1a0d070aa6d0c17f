// Who qualifies for a leader list: without a minimum a 1-for-1 hitter leads
// in AVE and a pitcher without innings in ERA. The rule is a minimum of at
// bats or innings, or the league's rule by games: 3.1 plate appearances
// (AB + BB + SF) a team game for hitters and 1 inning a team game for
// pitchers, a team's games being its stored dates.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "model/globals.h"
#include "reports/list_kind.h"

namespace dugout {

enum class Minimum { kNone, kAtBats, kInnings, kQualified };

struct QualifyRule {
  Minimum minimum = Minimum::kNone;
  double value = 0.0;  // at bats or innings for kAtBats and kInnings
};

inline constexpr double kPlateAppearancesPerGame = 3.1;
inline constexpr double kInningsPerGame = 1.0;

// Plate appearances as far as the files count them: AB + BB + SF.
double plate_appearances(const std::array<float, kStats>& values);

// Whether a season row takes part in a list of `list_kind` (a minimum of at
// bats binds a hitting list, one of innings a pitching list) when its team
// has played `team_games`.
bool qualifies(const QualifyRule& rule, ListKind list_kind, const std::array<float, kStats>& values,
               std::size_t team_games);

// Narrows the page to the rows that qualify, in their order.
void keep_qualified(TeamPage& page, const QualifyRule& rule, ListKind list_kind, std::size_t team_games);

// The rule in plain words for a list's title ("at least 3.1 plate
// appearances (AB + BB + SF) a team game"), or "" without a rule.
std::string rule_text(const QualifyRule& rule, ListKind list_kind);

}  // namespace dugout

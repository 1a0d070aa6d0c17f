// The columns of a file of game lines, one row per player per game: what
// dugout-report's games list writes and dugout-import reads, so that the
// one reads back exactly what the other wrote.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "model/stat_columns.h"

namespace dugout {

inline constexpr const char* kDateColumn = "DATE";
inline constexpr const char* kTeamColumn = "TEAM";
inline constexpr const char* kTeamNameColumn = "TEAM_NAME";
inline constexpr const char* kNameColumn = "NAME";
inline constexpr const char* kPositionColumn = "POS";
// Innings in whole innings or baseball notation (6.2 is 6 2/3), instead
// of IPOUTS or beside it.
inline constexpr const char* kInningsColumn = "IP";
// The game a line belongs to, shared by the lines of both its teams (GAME
// is read too), and whether the line's team is at home there.
inline constexpr const char* kGameIdColumn = "GAME_ID";
inline constexpr const char* kGameIdShortColumn = "GAME";
inline constexpr const char* kHomeColumn = "HOME";

// A count of a game line and the stat column it adds to. Innings are
// counted in outs (IPOUTS): a third of an inning is a whole number of them.
struct CountColumn {
  const char* heading;
  int stat;
};

inline constexpr int kLineCounts = 14;
inline constexpr int kRunsCount = 8;   // R among the counts
inline constexpr int kOutsCount = 11;  // IPOUTS among the counts
inline constexpr std::array<CountColumn, kLineCounts> kCountColumns = {{
    {"H", kHits},
    {"AB", kAtBats},
    {"RBI", kRbis},
    {"HR", kHomeRuns},
    {"SO", kStrikeOuts},
    {"BB", kWalks},
    {"2B", kDoubles},
    {"3B", kTriples},
    {"R", kRunsScored},
    {"SF", kSacrificeFlies},
    {"ER", kEarnedRuns},
    {"IPOUTS", kInnings},
    {"PSO", kPitcherStrikeOuts},
    {"PBB", kPitcherWalks},
}};
inline constexpr int kHittingLineCounts = 10;  // H to SF: the hitter form's counts

// Innings stored for a number of outs: the float nearest outs / 3, so that
// an ERA worked out from it is right to the float's precision.
inline float innings_of_outs(long outs) { return static_cast<float>(static_cast<double>(outs) / 3.0); }
// The whole number of outs a stored innings value stands for, or -1 when
// it is no whole number of thirds (a value typed elsewhere, a damaged file).
long outs_of_innings(float innings);
// The whole number of outs nearest a stored innings value, or -1 for a
// value that is no count of innings (negative, not finite, too large). A
// season's innings are added up in floats and lie a hair off the thirds:
// this is the count they stand for.
long nearest_outs(float innings);

// A count as the number field takes it: up to four digits, nothing else;
// an empty text is 0, as a line end at once is on the form.
inline bool read_count(std::string_view text, std::uint32_t& value) {
  if (text.size() > 4) return false;
  value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return true;
}
// Innings as whole innings or in baseball notation (6.2 is six innings and
// two outs), in outs.
bool read_innings(std::string_view text, std::uint32_t& outs);

}  // namespace dugout

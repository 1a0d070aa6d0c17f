/*
 * Innings, as stored floats or as text, are turned into whole outs, three to the inning.
 */
#include "store/game_line_columns.h"

#include <cmath>

namespace dugout {

long outs_of_innings(float innings) {
  const long outs = nearest_outs(innings);
  // The round trip must match exactly: 6.5 rounds to 20 outs, which give 6.6667, so the result is
  // -1.
  return outs >= 0 && innings_of_outs(outs) == innings ? outs : -1;
}

long nearest_outs(float innings) {
  if (!std::isfinite(innings) || innings < 0.0f || innings > 1.0e7f) return -1;
  return std::lround(static_cast<double>(innings) * 3.0);
}

bool read_innings(std::string_view text, std::uint32_t& outs) {
  const std::size_t dot = text.find('.');
  std::uint32_t whole = 0, thirds = 0;
  if (!read_count(text.substr(0, dot), whole)) return false;
  if (dot != std::string_view::npos) {
    const std::string_view part = text.substr(dot + 1);
    // read_count() takes an empty text as 0, so ".1" has to be refused here.
    if (dot == 0 || part.size() != 1 || part[0] < '0' || part[0] > '2') return false;
    thirds = static_cast<std::uint32_t>(part[0] - '0');
  }
  outs = whole * 3 + thirds;
  return true;
}

}  // namespace dugout

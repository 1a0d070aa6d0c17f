#include "store/game_line_columns.h"

#include <cmath>

namespace dugout {

float innings_of_outs(long outs) { return static_cast<float>(static_cast<double>(outs) / 3.0); }

long outs_of_innings(float innings) {
  if (!std::isfinite(innings) || innings < 0.0f || innings > 1.0e7f) return -1;
  const long outs = std::lround(static_cast<double>(innings) * 3.0);
  return innings_of_outs(outs) == innings ? outs : -1;
}

}  // namespace dugout

// A player's hitting line for the current game.
#pragma once

namespace dugout {

void update_hitter();

}  // namespace dugout

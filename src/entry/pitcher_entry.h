// A player's pitching line for the current game.
#pragma once

namespace dugout {

void update_pitcher();

}  // namespace dugout

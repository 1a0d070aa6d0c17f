// A player's position in the current game.
#pragma once

namespace dugout {

void change_pos();

}  // namespace dugout

// Removing a player from one game's snapshot.
#pragma once

namespace dugout {

void delete_player();

}  // namespace dugout

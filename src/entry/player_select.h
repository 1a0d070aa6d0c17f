// Choosing the player of the current team page.
#pragma once

namespace dugout {

void get_player();

}  // namespace dugout

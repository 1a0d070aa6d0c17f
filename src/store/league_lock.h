// One running copy of the program per league folder.
#pragma once

namespace dugout {

// Takes an exclusive lock on the working directory, held until the process
// ends. When another copy of the program already holds it, ends the
// program through fail() with a message saying that the league is in use.
void lock_league();

}  // namespace dugout

// Temporary files a killed save left behind.
#pragma once

namespace dugout {

// Removes "<file>.tmp" for every file of the league ("index.sta",
// "tempd.sta", "teamNN.sta", "teamNN.bad", "deleting.sta", "games.txt").
// Such a file is only ever a save that never reached its rename, so nothing
// in it is a game the user was told was saved. Call it holding the league
// lock, so that no other copy's save is under way.
void remove_stale_temporaries();

}  // namespace dugout

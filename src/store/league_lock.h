// One running copy of the program per league folder.
#pragma once

namespace dugout {

// Who takes the lock: the tools tell the user which program holds a
// league they are refused.
enum class LockHolder { kDugout, kImport };

// Takes an exclusive lock on the working directory, held until the process
// ends. When another copy of the program already holds it, ends the
// program through fail() with a message saying that the league is in use
// (and, for the tools, whether by an import).
void lock_league(LockHolder holder = LockHolder::kDugout);

}  // namespace dugout

// The team index: 20 slots of team names, kept in "index.sta" (20 name
// fields of 15 bytes, slot k at byte 15 * k, no header).
#pragma once

#include <string>

#include "base/league_files.h"

namespace dugout {

// Slot of `team`: the first slot whose entry equals it by text, or -1 when
// no slot holds it.
int team_slot(const char* team);

// Fills team_index from "index.sta". A short file leaves the slots past its
// end as they were; bytes past 300 are ignored. Ends the program with
// "Can't open index file for read.\n" when the file cannot be opened.
void load_index();

}  // namespace dugout

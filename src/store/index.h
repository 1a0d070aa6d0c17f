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
// Replaces "index.sta" with team_index in one step (temporary file, flush,
// rename): the old file stays whole on any failure, which ends the program
// with "Can't open index file for write.\n" or "Can't write index file.\n".
void save_index();

// Makes the data file of `slot` exist, leaving an existing one as it is (a
// free slot's old file is taken over with its records), and flushes the
// folder so that the file is on disk before the index names the team. Ends
// the program with "Can't open data file.\n" when it cannot.
void create_data_file(int slot);

}  // namespace dugout

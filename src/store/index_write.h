// The writes that change the league's teams: the index and a new team's
// data file. Apart from the index's reader, so that a program that only
// reads the league carries no code that writes it.
#pragma once

#include <memory>
#include <vector>

#include "store/atomic_file.h"

namespace dugout {

// Replaces "index.sta" with team_index in one step (temporary file, flush,
// rename): the old file stays whole on any failure, which ends the program
// with "Can't open index file for write.\n" or "Can't write index file.\n".
void save_index();
// The same file built and flushed beside the old one, not yet in place
// (commit() puts it there): for a writer that makes every file before it
// changes any.
std::unique_ptr<AtomicFile> prepare_index();

// Makes the data file of `slot` exist, leaving an existing one as it is (a
// free slot's old file is taken over with its records), and flushes the
// folder so that the file is on disk before the index names the team. Ends
// the program with "Can't open data file.\n" when it cannot.
void create_data_file(int slot);
// The same for several new teams at once, with one flush of the folder.
void create_data_files(const std::vector<int>& slots);

}  // namespace dugout

/*
 * Works from the known file names, the fixed ones and then both files of each slot, without
 * listing the folder; a remove that fails, as when no temporary exists, is passed over.
 */
#include "store/stale_temporaries.h"

#include <cstdio>
#include <string>

#include "base/league_files.h"
#include "model/globals.h"
#include "store/league_schedule.h"

namespace dugout {

void remove_stale_temporaries() {
  auto remove_temporary = [](const std::string& file) { std::remove((file + ".tmp").c_str()); };
  for (const char* file : {kIndexFile, kWorkingCopy, kDeletionJournal, kGamesFile}) remove_temporary(file);
  for (int slot = 0; slot < kSlots; ++slot) {
    remove_temporary(data_file_name(slot));
    remove_temporary(bad_file_name(data_file_name(slot)));
  }
}

}  // namespace dugout

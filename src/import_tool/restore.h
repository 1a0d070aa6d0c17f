// `dugout-import --restore FILE`: a backup of dugout-report made the league
// of a folder that holds none. The whole backup is read and checked first
// (every line that is wrong named at once, and then nothing is written);
// then the data files of its slots are made, empty, the index names the
// teams, and each data file with records is built whole, flushed and
// renamed into place, as the import writes a league.
#pragma once

#include <string>

#include "import_tool/import_args.h"

namespace dugout {

// Returns the exit status (kImportOk, kImportFailed); the summary goes
// into `out`, problems into `err`. A file that cannot be written ends
// through fail().
int restore_backup(const ImportRequest& request, std::string& out, std::string& err);

}  // namespace dugout

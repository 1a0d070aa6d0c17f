// `dugout-report backup FILE`: the whole league in the backup's own format
// (store/backup_format.h), written to FILE in one step (temporary file,
// flush, rename), or to standard output for "-".
#pragma once

#include <string>

#include "base/stream_output.h"

namespace dugout {

// The backup of the league in the working directory into `target` (an
// absolute path, or "-"). What a damaged file holds that the backup cannot
// carry is named in `err`, and then nothing is written unless `force`.
// Returns the exit status; the backup itself (for "-") or the line saying
// what was written goes into `out`.
int write_league_backup(const std::string& target, bool force, StreamOutput& out, std::string& err);

}  // namespace dugout

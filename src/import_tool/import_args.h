// The command line of dugout-import: the inputs, the league's folder and
// what to do with games the league already holds.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "import_tool/import_league.h"

namespace dugout {

struct ImportRequest {
  bool help = false;
  bool version = false;
  std::vector<std::string> inputs;  // "-" is standard input
  std::string folder;               // empty: the working directory
  ImportMode mode = ImportMode::kNewGames;
  bool dry_run = false;
  bool schedule = false;            // the inputs are the league's games, not lines
  bool restore = false;  // the one input is a backup of dugout-report, for an empty folder
};

// The request, or a message in plain words (for a usage error, exit 2).
struct ParsedImportArgs {
  std::optional<ImportRequest> request;
  std::string error;
};

ParsedImportArgs parse_import_args(const std::vector<std::string>& args);

extern const char kImportUsageText[];

}  // namespace dugout

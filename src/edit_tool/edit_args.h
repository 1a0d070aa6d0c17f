// The command line of dugout-edit: one correction, its arguments and options.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace dugout {

enum class EditCommand { kHelp, kVersion, kDeleteGame, kMoveGame, kRenamePlayer, kMovePlayer, kSet, kRenameTeam };

struct EditRequest {
  EditCommand command = EditCommand::kHelp;
  std::vector<std::string> arguments;  // the command's own, as typed
  std::string folder;                  // empty: the working directory
  bool dry_run = false;
  bool merge = false;                  // move-game: onto a stored game of the new date
  std::string from, to;                // rename-player, move-player: the range of dates, either end open
};

// The request, or a message in plain words (for a usage error, exit 2).
struct ParsedEditArgs {
  std::optional<EditRequest> request;
  std::string error;
};

ParsedEditArgs parse_edit_args(const std::vector<std::string>& args);

extern const char kEditUsageText[];

}  // namespace dugout

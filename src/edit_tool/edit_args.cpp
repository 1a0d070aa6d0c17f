/*
 * Turns the command line of the edit tool into an EditRequest or an error message, without
 * touching a league. scan_options splits options from operands, the first operand picks a row of
 * kCommands, and that row decides how many arguments and which options are accepted. The checks
 * run in a fixed order and the first failure is the one reported.
 */
#include "edit_tool/edit_args.h"

#include "base/option_scan.h"
#include "model/game_date.h"

namespace dugout {

// The commands and options named here are written out by hand, so a change to kCommands or
// kEditOptions needs the same change in this text.
const char kEditUsageText[] =
    "Usage: dugout-edit [OPTIONS] COMMAND ARGUMENTS\n"
    "\n"
    "Corrects what a Dugout league holds: one change to its files, made whole\n"
    "or not at all.\n"
    "\n"
    "Commands:\n"
    "  delete-game TEAM DATE           the team's game of DATE goes\n"
    "  move-game TEAM DATE NEW_DATE    the game is dated NEW_DATE instead; a\n"
    "                                  stored NEW_DATE is refused unless --merge\n"
    "  rename-player TEAM OLD NEW      the player's lines are NEW's; where NEW\n"
    "                                  plays too, the lines of a date add up\n"
    "  move-player TEAM NAME NEW_TEAM  the player's lines go to NEW_TEAM's games\n"
    "                                  of the same dates\n"
    "  set TEAM DATE NAME FIELD=VALUE...\n"
    "                                  counts of a stored line in place:\n"
    "                                  H AB RBI HR SO BB 2B 3B R SF ER PSO PBB,\n"
    "                                  IP (5.2 is 5 2/3) or IPOUTS, and POS\n"
    "  rename-team OLD NEW             the team's name in the index\n"
    "\n"
    "Options:\n"
    "  -C, --folder DIR   the league's folder (default: the current folder)\n"
    "  -n, --dry-run      show each change, before and after, and change nothing\n"
    "      --merge        move-game: add the lines to the stored game of NEW_DATE,\n"
    "                     as the Update Menu adds a line\n"
    "      --from DATE    rename-player, move-player: from this date on\n"
    "      --to DATE      rename-player, move-player: up to this date\n"
    "  -h, --help         show this text\n"
    "      --version      show the version\n"
    "\n"
    "Names are upper-cased as the forms do; DATE is matched as stored (5/7/93\n"
    "and 05/07/93 are two dates). While Dugout or an import runs on the league\n"
    "the edit says so and changes nothing.\n"
    "Exit status: 0 done, 1 refused or a file problem (nothing changed), 2 a\n"
    "usage error. See dugout-edit(1).\n";

namespace {

// What the parser must know of a command: its word, the least and most arguments after that word,
// whether --from and --to apply, and the phrase that completes the "takes" message when the count
// is wrong.
struct CommandShape {
  const char* name;
  EditCommand command;
  std::size_t least, most;  // arguments
  bool range;
  const char* takes;
};

// Stands for "no real limit" in the most column, so the size check needs no special case; more
// than 1000 arguments are still refused.
constexpr std::size_t kAny = 1000;
constexpr CommandShape kCommands[] = {
    {"delete-game", EditCommand::kDeleteGame, 2, 2, false, "a team and a date"},
    {"move-game", EditCommand::kMoveGame, 3, 3, false, "a team, a date and the new date"},
    {"rename-player", EditCommand::kRenamePlayer, 3, 3, true, "a team, the player's name and the new name"},
    {"move-player", EditCommand::kMovePlayer, 3, 3, true, "a team, the player's name and the new team"},
    {"set", EditCommand::kSet, 4, kAny, false, "a team, a date, a player and at least one FIELD=VALUE"},
    {"rename-team", EditCommand::kRenameTeam, 2, 2, false, "the team's name and the new name"},
};

// A plain enum, so that its values convert to the int ids that the option table holds and the scan
// hands back.
enum EditOption : int { kDryRunOption, kMergeOption, kFromOption, kToOption };

// The last field says whether the option takes a value, and '\0' marks one without a short letter.
// Folder, help and version are absent because the scan reports them in fields of its own.
constexpr OptionSpec kEditOptions[] = {
    {kDryRunOption, 'n', "dry-run", false},
    {kMergeOption, '\0', "merge", false},
    {kFromOption, '\0', "from", true},
    {kToOption, '\0', "to", true},
};

// A failed parse has no request and a message; a good one has a request and an empty message.
ParsedEditArgs usage_error(const std::string& message) { return {std::nullopt, message}; }

// For help and version, which need no folder, options or arguments, so the other fields keep their
// defaults.
ParsedEditArgs command_only(EditCommand command) {
  EditRequest request;
  request.command = command;
  return {request, ""};
}

}  // namespace

// Help is honoured before the operands are looked at, so it works without a command or with a
// wrong one, but an option the scan rejects is reported first. When both help and version are
// given, help wins.
ParsedEditArgs parse_edit_args(const std::vector<std::string>& args) {
  const OptionScan scan = scan_options(args, kEditOptions);
  if (!scan.error.empty()) return usage_error(scan.error);
  if (scan.help) return command_only(EditCommand::kHelp);
  if (scan.version) return command_only(EditCommand::kVersion);
  EditRequest request;
  request.folder = scan.folder;
  // Values are assigned in the order scanned, so of two --from options the later one counts.
  for (const ScannedOption& option : scan.options) {
    if (option.id == kDryRunOption) request.dry_run = true;
    if (option.id == kMergeOption) request.merge = true;
    if (option.id == kFromOption) request.from = option.value;
    if (option.id == kToOption) request.to = option.value;
  }
  const std::vector<std::string>& words = scan.operands;
  if (words.empty()) return usage_error("no command given");
  const CommandShape* shape = nullptr;
  for (const CommandShape& candidate : kCommands)
    if (words.front() == candidate.name) shape = &candidate;
  if (!shape) return usage_error("unknown command '" + words.front() + "'");
  request.command = shape->command;
  // The command word is left out of the arguments: "set TEAM DATE NAME H=2" stores 4, which is
  // just the least that set accepts.
  request.arguments.assign(words.begin() + 1, words.end());
  if (request.arguments.size() < shape->least || request.arguments.size() > shape->most)
    return usage_error("'" + words.front() + "' takes " + shape->takes);
  // Refused rather than ignored, so nobody believes an edit was limited to some dates when the
  // command has no such limit.
  if (!shape->range && !(request.from.empty() && request.to.empty()))
    return usage_error("--from and --to are only for 'rename-player' and 'move-player'");
  if (request.merge && request.command != EditCommand::kMoveGame) return usage_error("--merge is only for 'move-game'");
  // date_order is called for its verdict alone; the order it fills in is not kept. An empty end
  // means the option was not given, and it passes unchecked as an open end of the range.
  DateOrder order;
  for (const std::string* end : {&request.from, &request.to})
    if (!end->empty() && !date_order(*end, order))
      return usage_error("'" + *end + "' is no game date (month/day/year, as 4/5/93)");
  return {request, ""};
}

}  // namespace dugout

/*
 * Turns the words of the command line into one ImportRequest, or into a message for a usage error.
 * The option scanner first splits the words into options, operands, folder, help and version;
 * parse_import_args then folds the options into flags and refuses combinations that contradict
 * each other. No input is opened here, so the name of a file that does not exist passes. The
 * option table and the usage text do not depend on each other: a new option has to be put in both.
 */
#include "import_tool/import_args.h"

#include "base/option_scan.h"

namespace dugout {

const char kImportUsageText[] =
    "Usage: dugout-import [OPTIONS] FILE...\n"
    "\n"
    "Stores per-game player lines from CSV files (- for standard input) in the\n"
    "Dugout league of the current folder, as typing each line through the\n"
    "Update Menu would store it. The whole input is checked first: any bad line\n"
    "is reported with its file, line and column, and then nothing is changed.\n"
    "\n"
    "Columns (a header line names them, in any case and order; others are ignored):\n"
    "  DATE                 the game date as Dugout takes it: 4/5/93 (kept as written)\n"
    "  TEAM_NAME or TEAM    the team's name, at most 9 characters\n"
    "  NAME                 the player's name, at most 9 characters\n"
    "  POS                  the position of a player new to the game (at most 2);\n"
    "                       empty for a pitching line alone, which gives P\n"
    "  H AB RBI HR SO BB 2B 3B R SF    hitting counts\n"
    "  ER IPOUTS PSO PBB    pitching: earned runs, outs, strike-outs, walks\n"
    "  IP                   innings instead of IPOUTS: 6 or 6.2 (6 2/3)\n"
    "  GAME_ID or GAME      the game a line is of: the lines of both teams share it\n"
    "  HOME                 1, Y or H at home; 0, N or V the visitor (without it,\n"
    "                       the team whose lines come first is the visitor)\n"
    "Counts are whole numbers from 0 to 9999; a missing count column counts 0.\n"
    "\n"
    "Options:\n"
    "  -C, --folder DIR     the league's folder (default: the current folder)\n"
    "      --add            add lines to games the league already holds\n"
    "      --replace        make each team and date of the input exactly its lines\n"
    "  -n, --dry-run        show what would change, change nothing\n"
    "      --schedule       the inputs are the league's games: DATE, AWAY (or\n"
    "                       VISITOR), HOME, and GAME (1 or 2), AWAY_R, HOME_R,\n"
    "                       STATUS (scheduled played postponed cancelled\n"
    "                       forfeit), GROUP where wanted\n"
    "      --restore        the one input is a backup (dugout-report backup): it\n"
    "                       becomes the league of a folder that holds none\n"
    "  -h, --help           show this text\n"
    "      --version        show the version\n"
    "\n"
    "Without --add or --replace a line for a team and date that already holds a\n"
    "game is refused, so importing a file twice does not double a season.\n"
    "Exit status: 0 done, 1 a bad input or a file that could not be read or\n"
    "written (nothing changed), 2 a usage error. See dugout-import(1).\n";

namespace {

// Each id ties a row of kImportOptions to its test in parse_import_args; a row without a test
// would be accepted and do nothing.
enum ImportOption : int { kAddOption, kReplaceOption, kDryRunOption, kScheduleOption, kRestoreOption };

// Help, version and the folder have no row, since the scan gives them in fields of its own. '\0'
// stands for no one-letter form.
constexpr OptionSpec kImportOptions[] = {
    {kAddOption, '\0', "add", false},
    {kReplaceOption, '\0', "replace", false},
    {kDryRunOption, 'n', "dry-run", false},
    {kScheduleOption, '\0', "schedule", false},
    {kRestoreOption, '\0', "restore", false},
};

// The request stays empty, which is how a caller tells a usage error from a parsed command line.
ParsedImportArgs usage_error(const std::string& message) { return {std::nullopt, message}; }

}  // namespace

ParsedImportArgs parse_import_args(const std::vector<std::string>& args) {
  const OptionScan scan = scan_options(args, kImportOptions);
  // A scan error wins over help and version, which are looked at only further down.
  if (!scan.error.empty()) return usage_error(scan.error);
  ImportRequest request;
  request.help = scan.help;
  request.version = scan.version;
  request.inputs = scan.operands;
  request.folder = scan.folder;
  bool add = false, replace = false;
  for (const ScannedOption& option : scan.options) {
    // Each flag once set stays set, so order and repeats do not matter: --replace --add reaches
    // the check below as both.
    add = add || option.id == kAddOption;
    replace = replace || option.id == kReplaceOption;
    request.dry_run = request.dry_run || option.id == kDryRunOption;
    request.schedule = request.schedule || option.id == kScheduleOption;
    request.restore = request.restore || option.id == kRestoreOption;
  }
  // Help and version leave before the checks, so they need no input and may stand beside options
  // that exclude each other.
  if (request.help || request.version) return {request, ""};
  if (add && replace) return usage_error("--add and --replace exclude each other");
  if (request.schedule && (add || replace)) return usage_error("--schedule takes no --add or --replace");
  if (request.inputs.empty()) return usage_error("no input given (a CSV file, or - for standard input)");
  if (request.restore && (add || replace)) return usage_error("--restore makes a whole league: it takes no --add or --replace");
  // No input at all was refused above, so this catches two or more.
  if (request.restore && request.inputs.size() != 1) return usage_error("--restore takes one backup");
  if (request.restore && request.schedule) return usage_error("--restore and --schedule exclude each other");
  // At most one of the two is set by now. With --schedule or --restore neither is, and the mode is
  // kNewGames.
  request.mode = add ? ImportMode::kAdd : replace ? ImportMode::kReplace : ImportMode::kNewGames;
  return {request, ""};
}

}  // namespace dugout

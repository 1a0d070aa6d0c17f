/*
 * Holds the usage text and turns the scanned options into one action for main. Nothing is printed
 * here: an error travels back as text in the result.
 */
#include "shell/program_args.h"

#include "base/option_scan.h"

namespace dugout {

const char* const kProgramUsage =
    "Usage: dugout [-C DIR] [-h | --help] [--version]\n"
    "\n"
    "Keeps the statistics of an amateur baseball league. The league lives in a\n"
    "folder: the team index (index.sta), one data file per team (team00.sta to\n"
    "team19.sta) and the working copy (tempd.sta). Without -C that folder is the\n"
    "current one. It needs a terminal of at least 80 x 25 characters.\n"
    "\n"
    "  -C, --folder DIR  use the league in DIR (which must exist)\n"
    "  -h, --help        show this text and exit\n"
    "  --version         show the version and exit\n"
    "\n"
    "See dugout(1) for the menus and the files.";

ProgramArgs parse_program_args(const std::vector<std::string>& args) {
  const OptionScan scan = scan_options(args, {});
  // The order decides between mixed arguments: a scan error or a stray operand wins over help, and
  // help wins over version.
  if (!scan.error.empty()) return {ProgramAction::kUsageError, "", scan.error};
  if (!scan.operands.empty()) return {ProgramAction::kUsageError, "", "unexpected argument '" + scan.operands.front() + "'"};
  if (scan.help) return {ProgramAction::kHelp, "", ""};
  if (scan.version) return {ProgramAction::kVersion, "", ""};
  // Only a run carries the folder, so help and version never depend on it.
  return {ProgramAction::kRun, scan.folder, ""};
}

}  // namespace dugout

#include "shell/program_args.h"

namespace dugout {

const char* const kProgramUsage =
    "Usage: dugout [-C DIR] [--help] [--version]\n"
    "\n"
    "Keeps the statistics of an amateur baseball league. The league lives in a\n"
    "folder: the team index (index.sta), one data file per team (team00.sta to\n"
    "team19.sta) and the working copy (tempd.sta). Without -C that folder is the\n"
    "current one. It needs a terminal of at least 80 x 25 characters.\n"
    "\n"
    "  -C, --folder DIR  use the league in DIR (which must exist)\n"
    "  --help            show this text and exit\n"
    "  --version         show the version and exit\n"
    "\n"
    "See dugout(1) for the menus and the files.";

namespace {

ProgramArgs usage_error(std::string error) { return {ProgramAction::kUsageError, "", std::move(error)}; }

}  // namespace

ProgramArgs parse_program_args(const std::vector<std::string>& args) {
  ProgramArgs parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-h" || arg == "--help") return {ProgramAction::kHelp, "", ""};
    if (arg == "--version") return {ProgramAction::kVersion, "", ""};
    std::string folder;
    if (arg == "-C" || arg == "--folder") {
      if (i + 1 == args.size()) return usage_error("the option " + arg + " needs a folder");
      folder = args[++i];
    } else if (arg.rfind("--folder=", 0) == 0) {
      folder = arg.substr(9);
    } else if (arg.size() > 2 && arg.rfind("-C", 0) == 0) {
      folder = arg.substr(2);
    } else {
      return usage_error("unknown option '" + arg + "'");
    }
    if (folder.empty()) return usage_error("the option " + arg + " needs a folder");
    parsed.folder = folder;
  }
  return parsed;
}

}  // namespace dugout

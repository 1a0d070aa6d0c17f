/*
 * Reads the command line, enters the league's folder and runs the program on the terminal. Help,
 * version and usage errors are answered before the folder or the terminal is touched. The exit
 * status is 2 for a bad command line, 1 for a folder that cannot be entered, and otherwise what
 * the guarded run returns.
 */
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "base/run_guard.h"
#include "base/utf8.h"
#include "console/console.h"
#include "shell/program_args.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
  const dugout::ProgramArgs args = dugout::parse_program_args({argv + 1, argv + argc});
  switch (args.action) {
    case dugout::ProgramAction::kHelp:
      std::puts(dugout::kProgramUsage);
      return 0;
    case dugout::ProgramAction::kVersion:
      std::puts("dugout " DUGOUT_VERSION);
      return 0;
    case dugout::ProgramAction::kUsageError:
      std::fprintf(stderr, "dugout: %s\nTry 'dugout --help'.\n", dugout::printable_input(args.error).c_str());
      return 2;
    case dugout::ProgramAction::kRun:
      break;
  }
  // The league's files are opened by their plain names, so the folder is
  // entered once, before the terminal is taken.
  if (!args.folder.empty() && ::chdir(args.folder.c_str()) != 0) {
    // Taken first, since the calls below may change errno.
    const char* why = std::strerror(errno);
    std::fprintf(stderr, "dugout: cannot open the league folder '%s': %s\n",
                 dugout::printable_input(args.folder).c_str(), why);
    return 1;
  }
  std::string err;
  const int status = dugout::run_guarded({}, err, [] {
    dugout::console_init(dugout::make_terminal());
    return dugout::run_dugout();
  });
  // Written only now, because text sent while the console is up would land on the program's
  // screen.
  std::fputs(err.c_str(), stderr);
  return status;
}

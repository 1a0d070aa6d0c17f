// The command line of the interactive program: a few options, no commands.
#pragma once

#include <string>
#include <vector>

namespace dugout {

enum class ProgramAction { kRun, kHelp, kVersion, kUsageError };

struct ProgramArgs {
  ProgramAction action = ProgramAction::kRun;
  std::string folder;  // the league's folder; empty: the current folder
  std::string error;   // with kUsageError: what is wrong, for standard error
};

// Reads the arguments after the program name. Never fails: a bad line comes
// back as kUsageError with its reason.
ProgramArgs parse_program_args(const std::vector<std::string>& args);

extern const char* const kProgramUsage;

}  // namespace dugout

// The whole program driven headless by a fuzzed key stream in an empty league
// folder, or, when the stream starts with '#', in a folder holding a small
// league (league_preset.h); the stream ends in the end of input. The first
// key, '#' or any other, ends the title screen. The program must end cleanly
// (status 0: no file failure can happen in a folder of its own), leave no
// file of its own behind (a temporary file, a deletion journal) and every
// file it keeps must be whole.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "console/console.h"
#include "fuzz_folder.h"
#include "league_check.h"
#include "league_preset.h"
#include "model/globals.h"
#include "shell/startup.h"

using namespace dugout;

namespace {

[[noreturn]] void finding(const std::string& what) {
  std::fprintf(stderr, "keys_fuzzer: %s\n", what.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Quit prints its farewell on standard output; thousands of them a second
  // would only slow the fuzzer down. Its own messages go to standard error.
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size > 4096) return -1;
  enter_empty_league();
  if (size > 0 && bytes[0] == '#') write_preset_league();
  reset_globals();
  console_init(std::make_unique<ScriptedTerminal>(std::string(reinterpret_cast<const char*>(bytes), size)));
  int status = run_dugout();
  if (status != 0) finding("ended with status " + std::to_string(status));
  std::string fault = league_fault();
  if (!fault.empty()) finding(fault);
  std::string left = foreign_files();
  if (!left.empty()) finding("left behind: " + left);
  return 0;
}

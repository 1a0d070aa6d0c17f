// The whole program driven headless by a fuzzed key stream in an empty league
// folder, the stream ending in the end of input. The program must end cleanly
// (status 0: no file failure can happen in a folder of its own), and every
// file it leaves must be whole.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "console/console.h"
#include "fuzz_folder.h"
#include "model/globals.h"
#include "shell/startup.h"
#include "store/index.h"

namespace {
constexpr long kRecordSize = 4715;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  if (size > 4096) return -1;
  enter_empty_league();
  reset_globals();
  console_init(std::make_unique<ScriptedTerminal>(std::string(reinterpret_cast<const char*>(bytes), size)));
  int status = run_dugout();
  if (status != 0) std::abort();
  long index = file_length("index.sta");
  if (index != 0 && index != kSlots * 15) std::abort();
  for (int slot = 0; slot < kSlots; ++slot) {
    long length = file_length(data_file_name(slot).c_str());
    if (length > 0 && length % kRecordSize != 0) std::abort();
  }
  long working = file_length("tempd.sta");
  if (working % kRecordSize != 0) std::abort();
  return 0;
}

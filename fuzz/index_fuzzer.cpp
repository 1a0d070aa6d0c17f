// "index.sta" bytes through the index reader and writer: whatever the file
// holds, loading keeps every name inside its field and saving writes back
// exactly 300 bytes.
#include <cstdint>
#include <cstdlib>

#include "fuzz_folder.h"
#include "model/fatal.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "store/index.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  enter_empty_league();
  put_file("index.sta", bytes, size);
  reset_globals();
  try {
    load_index();
    for (int k = 0; k < kSlots; ++k)
      if (name_text(team_index[k]).size() > kNameSize - 1) std::abort();
    int slot = team_slot(team_index[0]);
    if (team_index[0][0] != '\0' && slot != 0) std::abort();
    save_index();
  } catch (const FatalError&) {
    return 0;
  }
  if (file_length("index.sta") != kSlots * kNameSize) std::abort();
  return 0;
}

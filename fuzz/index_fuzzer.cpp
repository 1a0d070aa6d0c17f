// "index.sta" bytes through the index reader and writer and the team
// dialog: whatever the file holds (names without their NUL, gaps, the same
// name twice), loading keeps every name inside its field, saving writes back
// exactly the 300 bytes that were read (a short file padded with zeros,
// bytes after a NUL kept), and choosing or creating a team leaves it in the
// index with its data file.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "base/fatal.h"
#include "console/console.h"
#include "dialogs/team_dialogs.h"
#include "fuzz_folder.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "store/index.h"
#include "store/index_write.h"

using namespace dugout;

namespace {

constexpr std::size_t kIndexSize = kSlots * kNameSize;

std::string file_bytes(const char* file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  enter_empty_league();
  put_file("index.sta", bytes, size);
  reset_globals();
  std::string expected(reinterpret_cast<const char*>(bytes), size < kIndexSize ? size : kIndexSize);
  expected.resize(kIndexSize, '\0');
  try {
    load_index();
    for (int k = 0; k < kSlots; ++k)
      if (name_text(context.team_index[k]).size() > kNameSize - 1) std::abort();
    int slot = team_slot(context.team_index[0]);
    if (context.team_index[0][0] != '\0' && slot != 0) std::abort();
    save_index();
    if (file_bytes("index.sta") != expected) std::abort();

    // A team named by the input's first bytes, found or made new.
    std::string team(expected.data(), std::strlen(expected.data()) < 9 ? std::strlen(expected.data()) : 9);
    for (char& c : team)
      if (c == '\n' || c == '\r' || c == '\b' || c == 0x7F) c = 'X';
    if (team.empty()) team = "FUZZ";
    char before[kSlots][kNameSize];
    std::memcpy(before, context.team_index, sizeof before);
    console_init(std::make_unique<ScriptedTerminal>("5\n7\n93\n" + team + "\ny\n"));
    get_team();
    if (context.team_name[0] != '\0') {
      const int chosen = team_slot(context.team_name);
      if (chosen < 0) std::abort();
      // A team made here has its data file; one found may lack it in a
      // folder the program did not write, and that is left to the readers.
      const bool made = !name_eq(before[chosen], context.team_name);
      if (made && file_length(data_file_name(chosen).c_str()) < 0) std::abort();
      if (made && file_bytes("index.sta").compare(static_cast<std::size_t>(chosen) * kNameSize,
                                                   std::strlen(context.team_name), context.team_name) != 0)
        std::abort();
    }
  } catch (const FatalError&) {
    return 0;
  } catch (const InputEnded&) {
    return 0;
  }
  if (file_length("index.sta") != static_cast<long>(kIndexSize)) std::abort();
  return 0;
}

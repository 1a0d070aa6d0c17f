#include "store/index.h"

#include <cstdio>

#include "base/fatal.h"
#include "base/file_descriptor.h"
#include "base/league_files.h"
#include "model/globals.h"
#include "model/name_field.h"

namespace dugout {

int team_slot(const char* team) {
  for (int k = 0; k < kSlots; ++k)
    if (name_eq(context.team_index[k], team)) return k;
  return -1;
}

void load_index() {
  // Read only when it is a regular file: a pipe or a folder at the name is
  // no index.
  FileDescriptor opened = open_for_reading(kIndexFile);
  std::FILE* file = is_regular_file(opened) ? ::fdopen(opened.get(), "rb") : nullptr;
  if (!file) {
    if (!opened.is_open()) fail_on_errno(kCantOpenIndexFileForRead, "open", kIndexFile);
    fail_on(kCantOpenIndexFileForRead, std::string(kIndexFile) + " is not a file");
  }
  opened.release();  // the stream owns it now
  // A short file fills only the slots it reaches (a last partial field only
  // the start of its slot); bytes past the 20 fields are never read.
  for (int k = 0; k < kSlots; ++k) {
    if (std::fread(context.team_index[k], 1, kNameSize, file) < static_cast<std::size_t>(kNameSize)) break;
  }
  std::fclose(file);
}

}  // namespace dugout

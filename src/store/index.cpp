#include "store/index.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "base/league_files.h"
#include "base/fatal.h"
#include "base/file_descriptor.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "store/atomic_file.h"

namespace dugout {

namespace {
}

int team_slot(const char* team) {
  for (int k = 0; k < kSlots; ++k)
    if (name_eq(team_index[k], team)) return k;
  return -1;
}

void load_index() {
  // Read only when it is a regular file: a pipe or a folder at the name is
  // no index.
  FileDescriptor opened = open_for_reading(kIndexFile);
  std::FILE* file = is_regular_file(opened) ? ::fdopen(opened.get(), "rb") : nullptr;
  if (!file) fail(kCantOpenIndexFileForRead);
  opened.release();  // the stream owns it now
  // A short file fills only the slots it reaches (a last partial field only
  // the start of its slot); bytes past the 20 fields are never read.
  for (int k = 0; k < kSlots; ++k) {
    if (std::fread(team_index[k], 1, kNameSize, file) < static_cast<std::size_t>(kNameSize)) break;
  }
  std::fclose(file);
}

void save_index() {
  AtomicFile index(kIndexFile, kCantOpenIndexFileForWrite, kCantWriteIndexFile);
  // Each slot goes out as memory holds it, bytes after the NUL included.
  for (int k = 0; k < kSlots; ++k) index.write(team_index[k], kNameSize);
  index.commit();
}

void create_data_file(int slot) {
  const std::string file = data_file_name(slot);
  // O_NONBLOCK: a named pipe at this name is refused at once (no reader)
  // instead of waiting for one.
  FileDescriptor created(::open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK | O_CLOEXEC, 0666));
  if (!created.is_open() || !created.close() || !flush_directory_of(file)) fail(kCantOpenDataFile);
}

}  // namespace dugout

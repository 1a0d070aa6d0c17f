/*
 * Writes the team index from memory and makes team data files, with building the index kept apart
 * from committing it so that other files can be made in between.
 */
#include "store/index_write.h"

#include <string>

#include "base/fatal.h"
#include "base/file_descriptor.h"
#include "base/league_files.h"
#include "model/globals.h"
#include "store/atomic_file.h"

namespace dugout {

std::unique_ptr<AtomicFile> prepare_index() {
  auto index = std::make_unique<AtomicFile>(kIndexFile, kCantOpenIndexFileForWrite, kCantWriteIndexFile);
  // Each slot goes out as memory holds it, bytes after the NUL included.
  for (int k = 0; k < kSlots; ++k) index->write(context.team_index[k], kNameSize);
  index->flush_to_disk();
  return index;
}

void save_index() { prepare_index()->commit(); }

void create_data_file(int slot) { create_data_files({slot}); }

void create_data_files(const std::vector<int>& slots) {
  for (const int slot : slots) {
    const std::string file = data_file_name(slot);
    FileDescriptor created = open_to_append(file);
    // Files are made in turn: a failure at the third slot leaves the first two in place.
    if (!created.is_open() || !created.close()) fail_on_errno(kCantOpenDataFile, "make", file);
  }
  // The data files share the index's folder, so one flush covers their new names.
  if (!slots.empty() && !flush_directory_of(kIndexFile))
    fail_on_errno(kCantOpenDataFile, "flush to disk the folder of", kIndexFile);
}

}  // namespace dugout

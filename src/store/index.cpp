#include "store/index.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

#include "base/league_files.h"
#include "base/fatal.h"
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
  // Opened without waiting (a named pipe at the name would wait for a
  // writer forever) and read only when it is a regular file.
  const int fd = ::open(kIndexFile, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat info {};
  const bool regular = fd >= 0 && ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  std::FILE* file = regular ? ::fdopen(fd, "rb") : nullptr;
  if (!file) {
    if (fd >= 0) ::close(fd);
    fail(kCantOpenIndexFileForRead);
  }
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

}  // namespace dugout

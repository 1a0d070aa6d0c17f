#include "store/damaged_tail.h"

#include <array>
#include <cstring>

#include "base/fatal.h"
#include "base/file_descriptor.h"
#include "base/league_files.h"
#include "store/atomic_file.h"
#include "store/record.h"

namespace dugout {

std::string keep_damaged_tail(const std::string& data_file) {
  const std::size_t size = file_size(data_file);
  const std::size_t tail_size = size % kRecordSize;
  if (tail_size == 0) return "";
  const std::string bad_file = bad_file_name(data_file);
  const std::string write_message = "Can't write " + bad_file + ".\n";

  RecordBytes tail;
  {
    const FileDescriptor team = open_for_reading(data_file);
    if (!team.is_open() || !read_all_at(team.get(), tail.data(), tail_size, size - tail_size)) fail(kCantOpenDataFileForRead);
  }

  const std::size_t kept_size = file_size(bad_file);
  const FileDescriptor kept_before = open_for_reading(bad_file);
  if (kept_before.is_open() && kept_size >= tail_size) {
    RecordBytes kept_end;
    if (read_all_at(kept_before.get(), kept_end.data(), tail_size, kept_size - tail_size) &&
        std::memcmp(kept_end.data(), tail.data(), tail_size) == 0)
      return bad_file;
  }

  // Earlier damage kept in the file stays in front of the new bytes.
  AtomicFile kept(bad_file, "Can't open " + bad_file + " for write.\n", write_message);
  if (kept_before.is_open()) {
    std::array<unsigned char, 4096> chunk;
    for (std::size_t at = 0; at < kept_size; at += chunk.size()) {
      const std::size_t part = kept_size - at < chunk.size() ? kept_size - at : chunk.size();
      if (!read_all_at(kept_before.get(), chunk.data(), part, at)) kept.abandon("Can't open " + bad_file + " for read.\n");
      kept.write(chunk.data(), part);
    }
  }
  kept.write(tail.data(), tail_size);
  kept.commit();
  return bad_file;
}

}  // namespace dugout

/*
 * Stray bytes past the last whole record of a data file are saved at the end of its ".bad" file.
 * prepare_damaged_tail() reads them, compares them with the end of what is already kept, and only
 * when they are not there yet builds a replacement holding the old content and then the tail. That
 * replacement is flushed but takes effect only on commit(), which keep_damaged_tail() calls at
 * once and other callers must call themselves.
 */
#include "store/damaged_tail.h"

#include <array>
#include <cstring>

#include "base/fatal.h"
#include "base/file_descriptor.h"
#include "base/league_files.h"
#include "store/record.h"

namespace dugout {

KeptTail prepare_damaged_tail(const std::string& data_file) {
  const std::size_t size = file_size(data_file);
  const std::size_t tail_size = size % kRecordSize;
  if (tail_size == 0) return {};
  KeptTail kept{bad_file_name(data_file), nullptr};
  const std::string& bad_file = kept.bad_file;
  const std::string read_message = "Can't open " + bad_file + " for read.\n";

  RecordBytes tail;
  {
    const FileDescriptor team = open_for_reading(data_file);
    if (!team.is_open() || !read_all_at(team.get(), tail.data(), tail_size, size - tail_size))
      fail_on_errno(kCantOpenDataFileForRead, "read the end of", data_file);
  }

  // A folder or a pipe at the name is no file to keep bytes in: say so
  // before anything is written.
  const FileFacts facts = file_facts(bad_file);
  if (facts.exists && !facts.regular)
    fail_on(read_message, bad_file + ", where the bytes after the last whole game of " + data_file +
                              " are to be kept, is not a file");
  const std::size_t kept_size = facts.size;
  const FileDescriptor kept_before = open_for_reading(bad_file);
  // The size test comes first because the sizes are unsigned: with fewer bytes kept than the tail
  // has, kept_size - tail_size would wrap around.
  if (kept_before.is_open() && kept_size >= tail_size) {
    RecordBytes kept_end;
    if (read_all_at(kept_before.get(), kept_end.data(), tail_size, kept_size - tail_size) &&
        std::memcmp(kept_end.data(), tail.data(), tail_size) == 0)
      return kept;
  }

  // Earlier damage kept in the file stays in front of the new bytes.
  kept.file = std::make_unique<AtomicFile>(bad_file, "Can't open " + bad_file + " for write.\n",
                                           "Can't write " + bad_file + ".\n");
  if (kept_before.is_open()) {
    std::array<unsigned char, 4096> chunk;
    for (std::size_t at = 0; at < kept_size; at += chunk.size()) {
      // The last part may be short: 10000 kept bytes are copied as 4096, 4096 and 1808.
      const std::size_t part = kept_size - at < chunk.size() ? kept_size - at : chunk.size();
      if (!read_all_at(kept_before.get(), chunk.data(), part, at)) {
        kept.file.reset();
        fail_on_errno(read_message, "read", bad_file);
      }
      kept.file->write(chunk.data(), part);
    }
  }
  kept.file->write(tail.data(), tail_size);
  kept.file->flush_to_disk();
  return kept;
}

std::string keep_damaged_tail(const std::string& data_file) {
  KeptTail kept = prepare_damaged_tail(data_file);
  // A null file means there is nothing to commit, yet the name is still returned.
  if (kept.file) kept.file->commit();
  return kept.bad_file;
}

}  // namespace dugout

// Replacing a file of the league in one step. The new content is built in a
// temporary file next to the target ("<target>.tmp"), every write is
// checked, the file is flushed to disk and renamed over the target, and the
// directory is flushed so that the rename itself survives a power cut. Until
// commit() the target is untouched; after a crash at any moment the target
// is either the whole old file or the whole new one.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "base/file_descriptor.h"

namespace dugout {

// Where the temporary file of a save stands: at the target's name with
// ".tmp" added, which a killed run leaves and the next one removes (the
// league's own files, beside which no one keeps files of that name); or at
// a name made unique for this run, for a file the user names anywhere,
// where "NAME.tmp" may be the user's own and is never touched.
enum class TemporaryName { kBesideTarget, kUnique };

class AtomicFile {
 public:
  // Creates the temporary file. On failure ends the program through
  // fail(open_message); write_message is the line for any later failure.
  AtomicFile(std::string target, std::string open_message, std::string write_message,
             TemporaryName temporary = TemporaryName::kBesideTarget);
  // Removes the temporary file unless commit() succeeded.
  ~AtomicFile();
  AtomicFile(const AtomicFile&) = delete;
  AtomicFile& operator=(const AtomicFile&) = delete;

  // Appends bytes (gathered in a fixed buffer and written out as it fills);
  // a short or failed write removes the temporary file and ends the
  // program through fail(write_message).
  void write(const void* bytes, std::size_t size);
  // Writes out what is gathered and flushes the file to disk, so that a
  // commit() after it only closes and renames; no write may follow. Each
  // object may be flushed on its own thread while others are written, so
  // that several files reach the disk together; a failure removes the
  // temporary file and throws through fail(write_message).
  void flush_to_disk();
  // Flushes, closes and renames over the target; any failure removes the
  // temporary file, leaves the target as it was and ends through fail().
  void commit();
  // As commit(), without the flush of the directory: for a caller that
  // replaces several files in a row and then flushes the directory once
  // (flush_directory_of). Until that flush a power cut may undo any of the
  // renames, each file left whole, old or new.
  void commit_without_folder_flush();
  // Removes the temporary file and ends through fail(message).
  [[noreturn]] void abandon(const std::string& message);

 private:
  static constexpr std::size_t kBufferSize = 64 * 1024;
  void discard();
  // abandon() with the store's write message and, for the tools, the
  // file and errno's cause.
  [[noreturn]] void abandon_on_errno(const std::string& doing, const std::string& file);
  void write_out(const unsigned char* bytes, std::size_t size);
  void drain();

  std::string target_;
  std::string temp_;
  std::string write_message_;
  FileDescriptor file_;
  std::unique_ptr<unsigned char[]> buffer_;
  std::size_t buffered_ = 0;
  bool committed_ = false;
  bool flushed_ = false;
};

// The flush to disk is on for the program; benchmarks switch it off to
// measure what it costs. Returns the previous setting.
bool set_flush_to_disk(bool on);

// Flushes the directory holding `path` (the working directory for a bare
// name) so that a file just created or renamed there is on disk; false when
// the flush failed.
bool flush_directory_of(const std::string& path);

}  // namespace dugout

// Reading a team data file (or the working copy) one whole record at a
// time, through a fixed read buffer: memory stays the same whatever the
// size of the file.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "base/file_descriptor.h"
#include "store/record.h"

namespace dugout {

class RecordReader {
 public:
  // Whole records, so that a record never straddles two reads; about the
  // size of the reads of a plain `cat`, so that the files cost as few calls.
  static constexpr std::size_t kBufferSize = 28 * kRecordSize;

  // Opens `path` for reading; on failure ends the program through fail(open_message).
  // A read that fails later ends it with "Can't read data file." (or tempd file).
  RecordReader(const std::string& path, const std::string& open_message);
  // The same, reading through `buffer` (kBufferSize bytes, owned by the
  // caller), so that a reader of many files allocates once.
  RecordReader(const std::string& path, const std::string& open_message, unsigned char* buffer);
  ~RecordReader();
  RecordReader(const RecordReader&) = delete;
  RecordReader& operator=(const RecordReader&) = delete;

  // Reads the next whole record; false at the end of the file. Bytes after
  // the last whole record are never handed out as a record: they are
  // counted in tail_size().
  bool next(RecordBytes& record);
  // The same without a copy: the next whole record inside the read buffer,
  // valid until the next call; nullptr at the end of the file.
  const unsigned char* next_in_place();
  // Whole records handed out so far.
  std::size_t records() const { return records_; }
  // Bytes of a partial record at the end (0 while next() has not returned false).
  std::size_t tail_size() const { return tail_size_; }
  // The partial record's bytes, valid after next() returned false.
  const RecordBytes& tail() const { return tail_; }

 private:
  FileDescriptor file_;
  std::unique_ptr<unsigned char[]> own_buffer_;
  unsigned char* buffer_;
  std::string read_message_;
  std::size_t buffered_ = 0;  // bytes in the buffer
  std::size_t taken_ = 0;     // of which handed out already
  std::size_t records_ = 0;
  std::size_t tail_size_ = 0;
  RecordBytes tail_{};
};

}  // namespace dugout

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
  // Reads of 128 KiB, as a plain `cat` makes them, each at a page of the
  // file into a page of the buffer: the kernel's copy runs aligned. A
  // record cut by the end of a read moves to just before the read area
  // (kLead bytes), so that it is whole again after the next read.
  static constexpr std::size_t kPage = 4096;
  static constexpr std::size_t kLead = 2 * kPage;
  static constexpr std::size_t kReadSize = 32 * kPage;
  static constexpr std::size_t kBufferSize = kPage + kLead + kReadSize;  // a page of room to align
  static_assert(kLead >= kRecordSize);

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
  // The size of the file opened, whatever its name holds now.
  std::size_t file_size() const { return file_facts(file_).size; }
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
  unsigned char* lead_end_;  // the page where reads begin, after the lead area
  std::string read_message_;
  std::string path_;
  std::size_t buffered_ = kLead + kReadSize;  // end of the bytes read, from the lead area's start
  std::size_t taken_ = kLead + kReadSize;     // end of the bytes handed out already
  std::size_t records_ = 0;
  std::size_t tail_size_ = 0;
  RecordBytes tail_{};
};

}  // namespace dugout

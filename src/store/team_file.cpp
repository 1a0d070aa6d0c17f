#include "store/team_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "base/fatal.h"
#include "base/league_files.h"

namespace dugout {

RecordReader::RecordReader(const std::string& path, const std::string& open_message)
    : RecordReader(path, open_message, nullptr) {}

RecordReader::RecordReader(const std::string& path, const std::string& open_message, unsigned char* buffer)
    : own_buffer_(buffer ? nullptr : new unsigned char[kBufferSize]),
      buffer_(buffer ? buffer : own_buffer_.get()),
      read_message_(path == kWorkingCopy ? kCantReadTempdFile : kCantReadDataFile) {
  // A folder opens for reading but every read of it fails, which would pass
  // for an empty file: a team with no games, a working copy with none. A
  // pipe or a device is no file of records either.
  file_ = open_for_reading(path);
  if (!is_regular_file(file_)) fail(open_message);
}

RecordReader::~RecordReader() = default;

const unsigned char* RecordReader::next_in_place() {
  while (buffered_ - taken_ < kRecordSize) {
    // The start of a record left over moves to the front, the rest is read after it.
    const std::size_t rest = buffered_ - taken_;
    std::memmove(buffer_, buffer_ + taken_, rest);
    buffered_ = rest;
    taken_ = 0;
    const ssize_t got = ::read(file_.get(), buffer_ + buffered_, kBufferSize - buffered_);
    if (got < 0 && errno == EINTR) continue;
    // A read error (a failing disk) is not the end of the games: a season
    // list summed from the first half of a file would look right and be wrong.
    if (got < 0) fail(read_message_);
    if (got == 0) {
      tail_size_ = rest;
      std::memcpy(tail_.data(), buffer_, rest);
      buffered_ = 0;
      return nullptr;
    }
    buffered_ += static_cast<std::size_t>(got);
  }
  const unsigned char* record = buffer_ + taken_;
  taken_ += kRecordSize;
  ++records_;
  return record;
}

bool RecordReader::next(RecordBytes& record) {
  const unsigned char* in_place = next_in_place();
  std::memcpy(record.data(), in_place ? in_place : tail_.data(), in_place ? kRecordSize : tail_size_);
  return in_place != nullptr;
}

}  // namespace dugout

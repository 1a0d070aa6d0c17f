#include "store/team_file.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "base/fatal.h"
#include "base/league_files.h"

namespace dugout {

RecordReader::RecordReader(const std::string& path, const std::string& open_message)
    : RecordReader(path, open_message, nullptr) {}

RecordReader::RecordReader(const std::string& path, const std::string& open_message, unsigned char* buffer)
    : own_buffer_(buffer ? nullptr : new unsigned char[kBufferSize]),
      buffer_(buffer ? buffer : own_buffer_.get()),
      lead_end_(buffer_ + (kPage - reinterpret_cast<std::uintptr_t>(buffer_) % kPage) % kPage + kLead),
      read_message_(path == kWorkingCopy ? kCantReadTempdFile : kCantReadDataFile),
      path_(path) {
  // A folder opens for reading but every read of it fails, which would pass
  // for an empty file: a team with no games, a working copy with none. A
  // pipe or a device is no file of records either.
  file_ = open_for_reading(path);
  if (!file_.is_open()) fail_on_errno(open_message, "open", path);
  if (!is_regular_file(file_)) fail_on(open_message, path + " is not a file");
}

RecordReader::~RecordReader() = default;

const unsigned char* RecordReader::next_in_place() {
  unsigned char* const start = lead_end_ - kLead;
  while (buffered_ - taken_ < kRecordSize) {
    if (buffered_ == kLead + kReadSize) {
      // The start of a record left over moves before the read area.
      const std::size_t rest = buffered_ - taken_;
      std::memmove(lead_end_ - rest, start + taken_, rest);
      taken_ = kLead - rest;
      buffered_ = kLead;
    }
    const long got = read_some(file_.get(), start + buffered_, kLead + kReadSize - buffered_);
    // A read error (a failing disk) is not the end of the games: a season
    // list summed from the first half of a file would look right and be wrong.
    if (got < 0) fail_on_errno(read_message_, "read", path_);
    if (got == 0) {
      tail_size_ = buffered_ - taken_;
      std::memcpy(tail_.data(), start + taken_, tail_size_);
      taken_ = buffered_;
      return nullptr;
    }
    buffered_ += static_cast<std::size_t>(got);
  }
  const unsigned char* record = start + taken_;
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

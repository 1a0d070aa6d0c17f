#include "store/team_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "model/fatal.h"

RecordReader::RecordReader(const std::string& path, const std::string& open_message) {
  fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) fail(open_message);
  struct stat info;
  if (::fstat(fd_, &info) == 0 && info.st_size > 0)
    records_at_open_ = static_cast<std::size_t>(info.st_size) / kRecordSize;
}

RecordReader::~RecordReader() {
  if (fd_ >= 0) ::close(fd_);
}

bool RecordReader::next(RecordBytes& record) {
  std::size_t have = 0;
  while (have < kRecordSize) {
    const ssize_t got = ::read(fd_, record.data() + have, kRecordSize - have);
    if (got < 0 && errno == EINTR) continue;
    // A read error ends the records like the end of the file; the save that
    // follows refuses a working copy with fewer records than the team file.
    if (got <= 0) break;
    have += static_cast<std::size_t>(got);
  }
  if (have == kRecordSize) {
    ++records_;
    return true;
  }
  tail_size_ = have;
  tail_ = record;
  return false;
}

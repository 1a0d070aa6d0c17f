#include "store/damaged_tail.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

#include "model/fatal.h"
#include "store/atomic_file.h"
#include "store/record.h"

namespace {

std::size_t file_size(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0 || info.st_size < 0) return 0;
  return static_cast<std::size_t>(info.st_size);
}

// Reads `size` bytes at `offset`; false when they cannot all be read.
bool read_at(int fd, unsigned char* into, std::size_t size, std::size_t offset) {
  while (size > 0) {
    const ssize_t got = ::pread(fd, into, size, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    into += got;
    size -= static_cast<std::size_t>(got);
    offset += static_cast<std::size_t>(got);
  }
  return true;
}

std::string bad_file_name(const std::string& data_file) {
  const std::size_t dot = data_file.rfind('.');
  return (dot == std::string::npos ? data_file : data_file.substr(0, dot)) + ".bad";
}

}  // namespace

std::size_t damaged_tail_size(const std::string& data_file) { return file_size(data_file) % kRecordSize; }

std::string keep_damaged_tail(const std::string& data_file) {
  const std::size_t size = file_size(data_file);
  const std::size_t tail_size = size % kRecordSize;
  if (tail_size == 0) return "";
  const std::string bad_file = bad_file_name(data_file);
  const std::string read_message = "Can't open data file for read.\n";
  const std::string write_message = "Can't write " + bad_file + ".\n";

  RecordBytes tail;
  const int data_fd = ::open(data_file.c_str(), O_RDONLY | O_CLOEXEC);
  if (data_fd < 0) fail(read_message);
  const bool have_tail = read_at(data_fd, tail.data(), tail_size, size - tail_size);
  ::close(data_fd);
  if (!have_tail) fail(read_message);

  const std::size_t kept_size = file_size(bad_file);
  const int kept_fd = ::open(bad_file.c_str(), O_RDONLY | O_CLOEXEC);
  if (kept_fd >= 0 && kept_size >= tail_size) {
    RecordBytes kept_end;
    const bool same = read_at(kept_fd, kept_end.data(), tail_size, kept_size - tail_size) &&
                      std::memcmp(kept_end.data(), tail.data(), tail_size) == 0;
    if (same) {
      ::close(kept_fd);
      return bad_file;
    }
  }

  // Earlier damage kept in the file stays in front of the new bytes.
  AtomicFile kept(bad_file, "Can't open " + bad_file + " for write.\n", write_message);
  if (kept_fd >= 0) {
    std::array<unsigned char, 4096> chunk;
    for (std::size_t at = 0; at < kept_size; at += chunk.size()) {
      const std::size_t part = kept_size - at < chunk.size() ? kept_size - at : chunk.size();
      if (!read_at(kept_fd, chunk.data(), part, at)) {
        ::close(kept_fd);
        kept.abandon("Can't open " + bad_file + " for read.\n");
      }
      kept.write(chunk.data(), part);
    }
    ::close(kept_fd);
  }
  kept.write(tail.data(), tail_size);
  kept.commit();
  return bad_file;
}

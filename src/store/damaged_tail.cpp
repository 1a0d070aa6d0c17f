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

namespace dugout {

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

// A descriptor closed however the function that opened it ends.
struct ReadOnlyFile {
  // O_NONBLOCK: a named pipe at the name must not wait for a writer.
  explicit ReadOnlyFile(const std::string& path) : fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC)) {}
  ~ReadOnlyFile() {
    if (fd >= 0) ::close(fd);
  }
  ReadOnlyFile(const ReadOnlyFile&) = delete;
  ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;
  int fd;
};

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
  {
    const ReadOnlyFile team(data_file);
    if (team.fd < 0 || !read_at(team.fd, tail.data(), tail_size, size - tail_size)) fail(read_message);
  }

  const std::size_t kept_size = file_size(bad_file);
  const ReadOnlyFile kept_before(bad_file);
  if (kept_before.fd >= 0 && kept_size >= tail_size) {
    RecordBytes kept_end;
    if (read_at(kept_before.fd, kept_end.data(), tail_size, kept_size - tail_size) &&
        std::memcmp(kept_end.data(), tail.data(), tail_size) == 0)
      return bad_file;
  }

  // Earlier damage kept in the file stays in front of the new bytes.
  AtomicFile kept(bad_file, "Can't open " + bad_file + " for write.\n", write_message);
  if (kept_before.fd >= 0) {
    std::array<unsigned char, 4096> chunk;
    for (std::size_t at = 0; at < kept_size; at += chunk.size()) {
      const std::size_t part = kept_size - at < chunk.size() ? kept_size - at : chunk.size();
      if (!read_at(kept_before.fd, chunk.data(), part, at)) kept.abandon("Can't open " + bad_file + " for read.\n");
      kept.write(chunk.data(), part);
    }
  }
  kept.write(tail.data(), tail_size);
  kept.commit();
  return bad_file;
}

}  // namespace dugout

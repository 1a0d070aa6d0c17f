/*
 * Wraps POSIX descriptors in an owner that closes them, and puts opening, checking and whole
 * transfers on top of it. Every open goes through open_file() or open_file_in(), which add
 * O_CLOEXEC, and a failed open comes back as an owner holding -1, so callers test is_open(). The
 * transfer functions take a bare descriptor and leave its ownership alone.
 */
#include "base/file_descriptor.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace dugout {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
  // Without this test a self-move would close the descriptor it is meant to keep.
  if (this != &other) {
    reset();
    fd_ = other.release();
  }
  return *this;
}

int FileDescriptor::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

// Nothing open counts as success. release() sets fd_ to -1 before the close, so even after a
// failed close the destructor cannot close the number again, when it may already belong to another
// file.
bool FileDescriptor::close() { return fd_ < 0 || ::close(release()) == 0; }

void FileDescriptor::reset() {
  if (fd_ >= 0) ::close(release());
}

FileDescriptor open_file(const std::string& path, int flags, unsigned mode) {
  return FileDescriptor(::open(path.c_str(), flags | O_CLOEXEC, static_cast<mode_t>(mode)));
}

FileDescriptor open_file_in(const FileDescriptor& folder, const std::string& name, int flags, unsigned mode) {
  return FileDescriptor(::openat(folder.get(), name.c_str(), flags | O_CLOEXEC, static_cast<mode_t>(mode)));
}

FileDescriptor open_for_reading(const std::string& path) { return open_file(path, O_RDONLY | O_NONBLOCK); }

FileDescriptor open_folder(const std::string& path) { return open_file(path, O_RDONLY | O_DIRECTORY); }

bool flush_folder(const std::string& path) {
  const FileDescriptor folder = open_folder(path);
  return folder.is_open() && ::fsync(folder.get()) == 0;
}

namespace {

// O_EXCL alone already refuses a link at the name; O_NOFOLLOW says so.
constexpr int kNewFile = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW;

}  // namespace

FileDescriptor create_new_file(const std::string& path) { return open_file(path, kNewFile, 0666); }

FileDescriptor create_new_file_in(const FileDescriptor& folder, const std::string& name) {
  return open_file_in(folder, name, kNewFile, 0666);
}

FileDescriptor open_to_append(const std::string& path) {
  return open_file(path, O_WRONLY | O_CREAT | O_APPEND | O_NONBLOCK, 0666);
}

bool is_regular_file(const FileDescriptor& file) {
  struct stat info {};
  return file.is_open() && ::fstat(file.get(), &info) == 0 && S_ISREG(info.st_mode);
}

namespace {

FileFacts facts_of(const struct stat& info) {
  FileFacts facts;
  facts.exists = true;
  facts.regular = S_ISREG(info.st_mode);
  // st_size is signed; a negative one would turn into a huge size_t.
  facts.size = info.st_size > 0 ? static_cast<std::size_t>(info.st_size) : 0;
  return facts;
}

}  // namespace

FileFacts file_facts(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? facts_of(info) : FileFacts{};
}

FileFacts file_facts(const FileDescriptor& file) {
  struct stat info {};
  return file.is_open() && ::fstat(file.get(), &info) == 0 ? facts_of(info) : FileFacts{};
}

// Asks again for whatever a short read left: if 4 of 10 bytes come, the next pread wants 6 at
// offset + 4. On false, the buffer may be partly filled.
bool read_all_at(int fd, void* into, std::size_t size, std::uint64_t offset) {
  auto* at = static_cast<unsigned char*>(into);
  while (size > 0) {
    const ssize_t got = ::pread(fd, at, size, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    at += got;
    size -= static_cast<std::size_t>(got);
    offset += static_cast<std::uint64_t>(got);
  }
  return true;
}

long read_some(int fd, void* into, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(fd, into, size);
    // Only EINTR repeats the call; a short count goes back to the caller as it is.
    if (got >= 0 || errno != EINTR) return static_cast<long>(got);
  }
}

long read_some_at(int fd, void* into, std::size_t size, std::uint64_t offset) {
  for (;;) {
    const ssize_t got = ::pread(fd, into, size, static_cast<off_t>(offset));
    if (got >= 0 || errno != EINTR) return static_cast<long>(got);
  }
}

// A false result may leave the first part of the bytes written.
bool write_all(int fd, const void* bytes, std::size_t size) {
  const auto* at = static_cast<const unsigned char*>(bytes);
  while (size > 0) {
    const ssize_t put = ::write(fd, at, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {
      // A write that returns 0 sets no errno, so a caller reporting the cause would otherwise show
      // a stale one.
      if (put == 0) errno = ENOSPC;
      return false;
    }
    at += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace dugout

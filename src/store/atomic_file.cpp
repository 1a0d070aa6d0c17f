#include "store/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/fatal.h"
#include "base/file_descriptor.h"

namespace dugout {

namespace {

bool flush_enabled = true;

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool set_flush_to_disk(bool on) {
  const bool previous = flush_enabled;
  flush_enabled = on;
  return previous;
}

bool flush_directory_of(const std::string& path) {
  if (!flush_enabled) return true;
  return flush_folder(directory_of(path));
}

AtomicFile::AtomicFile(std::string target, std::string open_message, std::string write_message,
                       TemporaryName temporary)
    : target_(std::move(target)),
      temp_(target_ + (temporary == TemporaryName::kUnique ? ".XXXXXX" : ".tmp")),
      write_message_(std::move(write_message)),
      buffer_(new unsigned char[kBufferSize]) {
  // A file the user has made read-only stays as it is, as it would if it
  // were opened for writing: the rename alone would replace it.
  if (::access(target_.c_str(), F_OK) == 0 && ::access(target_.c_str(), W_OK) != 0)
    fail_on_errno(open_message, "replace", target_);
  if (temporary == TemporaryName::kUnique) {
    // Made where no file stood (mkostemp's O_EXCL), with the permissions a
    // new file gets (it makes them 0600).
    file_ = FileDescriptor(::mkostemp(temp_.data(), O_CLOEXEC));
    if (!file_.is_open()) {
      const int cause = errno;
      temp_.clear();  // nothing was made
      errno = cause;
      fail_on_errno(open_message, "make a temporary file beside", target_);
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    (void)::fchmod(file_.get(), 0666 & ~mask);
  } else {
    // Whatever already stands at the temporary name (a file left by a
    // killed run, or a link someone put there to a file outside the league)
    // is removed, and the temporary file is made afresh: never opened
    // through a link, which would write the league's bytes into the file
    // it points to.
    ::unlink(temp_.c_str());
    file_ = create_new_file(temp_);
    if (!file_.is_open()) fail_on_errno(open_message, "make", temp_);
  }
  // The new file keeps the permissions the user gave the old one.
  struct stat old_file;
  if (::stat(target_.c_str(), &old_file) == 0) (void)::fchmod(file_.get(), old_file.st_mode & 07777);
}

AtomicFile::~AtomicFile() {
  if (!committed_) discard();
}

void AtomicFile::discard() {
  (void)file_.close();
  if (!temp_.empty()) ::unlink(temp_.c_str());
  temp_.clear();
}

void AtomicFile::abandon(const std::string& message) {
  discard();
  fail(message);
}

void AtomicFile::abandon_on_errno(const std::string& doing, const std::string& file) {
  const int cause = errno;
  const std::string named = file;  // often temp_, which discard() clears
  discard();
  errno = cause;
  fail_on_errno(write_message_, doing, named);
}

void AtomicFile::write_out(const unsigned char* bytes, std::size_t size) {
  // A full disk shows as a short write first and ENOSPC on the next try;
  // either way the new file is not whole, so nothing of it may be used.
  if (!write_all(file_.get(), bytes, size)) abandon_on_errno("write", temp_);
}

void AtomicFile::drain() {
  write_out(buffer_.get(), buffered_);
  buffered_ = 0;
}

// Records go out in few large writes: a write per 4715-byte record costs
// more system time than the copy into the buffer.
void AtomicFile::write(const void* bytes, std::size_t size) {
  const auto* next = static_cast<const unsigned char*>(bytes);
  while (size > 0) {
    const std::size_t room = kBufferSize - buffered_;
    const std::size_t part = size < room ? size : room;
    std::memcpy(buffer_.get() + buffered_, next, part);
    buffered_ += part;
    next += part;
    size -= part;
    if (buffered_ == kBufferSize) drain();
  }
}

void AtomicFile::commit() {
  commit_without_folder_flush();
  // The new content is in place; only its survival of a power cut depends
  // on the directory flush, so a failure here is reported like a failed write.
  if (!flush_directory_of(target_)) fail_on_errno(write_message_, "flush to disk the folder of", target_);
}

void AtomicFile::flush_to_disk() {
  drain();
  buffer_.reset();
  if (flush_enabled && ::fsync(file_.get()) != 0) abandon_on_errno("flush to disk", temp_);
  flushed_ = true;
}

void AtomicFile::commit_without_folder_flush() {
  if (!flushed_) flush_to_disk();
  if (!file_.close()) abandon_on_errno("close", temp_);
  if (::rename(temp_.c_str(), target_.c_str()) != 0) abandon_on_errno("rename " + temp_ + " to", target_);
  committed_ = true;
  temp_.clear();
}

}  // namespace dugout

// A file descriptor closed however the function that opened it ends, and
// the facts about a file that the readers check before they trust it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace dugout {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd = -1) : fd_(fd) {}
  ~FileDescriptor() { reset(); }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept;
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  bool is_open() const { return fd_ >= 0; }
  // Gives the descriptor up without closing it.
  int release();
  // Closes now; false when the close reports an error (a write not on disk).
  bool close();

 private:
  void reset();
  int fd_;
};

// Opens `path` with the open flags `flags`, never to be inherited by a
// program this one starts; a file it makes gets `mode` less the umask.
FileDescriptor open_file(const std::string& path, int flags, unsigned mode = 0);
// The same of `name` in the open folder `folder`.
FileDescriptor open_file_in(const FileDescriptor& folder, const std::string& name, int flags, unsigned mode = 0);

// Opens `path` for reading without waiting: a named pipe at the name would
// otherwise wait for a writer that never comes. Check is_regular_file()
// before reading: a folder opens too, and every read of it fails.
FileDescriptor open_for_reading(const std::string& path);
// Opens the folder `path` itself, to flush its names to disk or to lock it.
FileDescriptor open_folder(const std::string& path);
// The folder's names on disk; false when it cannot be opened or flushed
// (errno says why).
bool flush_folder(const std::string& path);
// Makes `path` a new file, for writing, readable and writable by all as
// the umask allows. Whatever already stands at the name makes it fail
// (EEXIST), a link too: nothing is ever written through a link.
FileDescriptor create_new_file(const std::string& path);
FileDescriptor create_new_file_in(const FileDescriptor& folder, const std::string& name);
// Makes `path` exist without changing what it holds, as opening it for
// appending does; a named pipe at the name is refused at once (no reader
// holds it) instead of waiting for one.
FileDescriptor open_to_append(const std::string& path);
bool is_regular_file(const FileDescriptor& file);

struct FileFacts {
  bool exists = false;
  bool regular = false;
  std::size_t size = 0;  // the size stat gives, whatever the kind of file
};
FileFacts file_facts(const std::string& path);
// The same of an open file: what was opened, whatever the name holds now.
FileFacts file_facts(const FileDescriptor& file);

// All `size` bytes read from `offset`, or written at the descriptor's
// position, whatever signals and short transfers come between; false when
// they cannot all be (an error, the end of the file, a full disk: errno
// says which, ENOSPC for a write that took nothing).
bool read_all_at(int fd, void* into, std::size_t size, std::uint64_t offset);
// What one read from the descriptor's position gives, at most `size` bytes,
// a signal's interruption read again: the bytes read, 0 at the end, -1 on
// an error (errno says which). For a stream, a pipe or a terminal.
long read_some(int fd, void* into, std::size_t size);
// The same of one read from `offset`, the descriptor's position untouched.
long read_some_at(int fd, void* into, std::size_t size, std::uint64_t offset);
bool write_all(int fd, const void* bytes, std::size_t size);
// The size of `path` in bytes; 0 when it does not exist.
inline std::size_t file_size(const std::string& path) { return file_facts(path).size; }

}  // namespace dugout

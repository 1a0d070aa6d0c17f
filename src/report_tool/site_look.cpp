/*
 * Tells what stands at a path a site may take, removes such a folder, and keeps the league's name
 * in the site's mark. look_at sorts a path into missing, empty, site or other, and
 * remove_site_folder relies on that answer: it deletes what it lists without checking names again.
 * title_line and site_title are a pair, one escaping the name into a line of the mark, the other
 * reading it back. An answer holds only until the folder changes, so a caller looks again after a
 * rename.
 */
#include "report_tool/site_look.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>

#include "base/file_descriptor.h"
#include "base/utf8.h"

namespace dugout {

namespace {

bool ends_with(const std::string& name, const char* end) {
  const std::size_t length = std::strlen(end);
  // Strictly longer, so a bare ".html" is no page, while "a.html", 6 characters against 5, is one.
  return name.size() > length && name.compare(name.size() - length, length, end) == 0;
}

bool is_dot(const char* name) { return std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0; }

// The kind of file from the folder's own entry where the file system
// gives it, else from the file.
bool is_plain_file(int folder, const dirent& entry) {
  if (entry.d_type != DT_UNKNOWN) return entry.d_type == DT_REG;
  struct stat file;
  // A symbolic link is judged as a link, not by the file it points to, so it is never a plain
  // file.
  return ::fstatat(folder, entry.d_name, &file, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(file.st_mode);
}

using Folder = std::unique_ptr<DIR, int (*)(DIR*)>;

// A path that is itself a symbolic link is refused, not followed. When fdopendir fails, `fd` still
// owns the descriptor and closes it, and the null listing is never passed to closedir.
Folder open_listing(const std::string& path) {
  FileDescriptor fd = open_file(path, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
  DIR* folder = fd.is_open() ? ::fdopendir(fd.get()) : nullptr;
  if (folder) (void)fd.release();  // the listing closes it
  return Folder(folder, ::closedir);
}

}  // namespace

bool is_site_file(const std::string& name) {
  return name == kSiteMark || ends_with(name, ".html") || ends_with(name, ".css");
}

FolderLook look_at(const std::string& path) {
  FolderLook look;
  struct stat info;
  if (::lstat(path.c_str(), &info) != 0) {
    look.kind = errno == ENOENT ? FolderLook::Kind::kMissing : FolderLook::Kind::kOther;
    look.error = errno == ENOENT ? 0 : errno;
    return look;
  }
  look.kind = FolderLook::Kind::kOther;
  if (!S_ISDIR(info.st_mode)) return look;
  const Folder folder = open_listing(path);
  if (!folder) {
    look.error = errno;
    return look;
  }
  bool marked = false, empty = true;
  const int fd = ::dirfd(folder.get());
  for (;;) {
    // readdir returns null both at the end and on an error; only an errno cleared before each call
    // tells the two apart after the loop.
    errno = 0;
    const dirent* entry = ::readdir(folder.get());
    if (!entry) break;
    if (is_dot(entry->d_name)) continue;
    empty = false;
    const std::string name = entry->d_name;
    // The name alone is not enough: a folder called "old.html", or a link named like the mark,
    // makes the whole folder kOther.
    if (!is_site_file(name) || !is_plain_file(fd, *entry)) {
      look.entry = name;
      return look;
    }
    marked = marked || name == kSiteMark;
  }
  if (errno != 0) {
    look.error = errno;
    return look;
  }
  if (empty) look.kind = FolderLook::Kind::kEmpty;
  else if (marked) look.kind = FolderLook::Kind::kSite;
  else look.entry = kSiteMark;  // pages without the mark: whose they are is not known
  return look;
}

bool remove_site_folder(const std::string& path, std::string& failed) {
  const Folder folder = open_listing(path);
  if (!folder) {
    failed = path;
    return false;
  }
  const int fd = ::dirfd(folder.get());
  bool marked = false;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(folder.get());
    if (!entry) break;
    if (is_dot(entry->d_name)) continue;
    // Only noted here, wherever the listing gives it, and removed after the loop. The other
    // entries are unlinked without AT_REMOVEDIR, so a subfolder stops the removal instead of being
    // emptied.
    if (std::strcmp(entry->d_name, kSiteMark) == 0) {
      marked = true;
    } else if (::unlinkat(fd, entry->d_name, 0) != 0) {
      failed = path + "/" + entry->d_name;
      return false;
    }
  }
  if (errno != 0) {
    failed = path;
    return false;
  }
  // The pages' removal on disk before the mark's: a power failure never
  // leaves pages without their mark.
  if (marked && (::fsync(fd) != 0 || ::unlinkat(fd, kSiteMark, 0) != 0)) {
    failed = path + "/" + kSiteMark;
    return false;
  }
  // rmdir takes only an empty folder, so a file added after the listing makes this fail rather
  // than vanish with the site.
  if (::rmdir(path.c_str()) != 0) {
    failed = path;
    return false;
  }
  return true;
}

std::string site_title(const std::string& path) {
  // A mark is a few lines: more is no mark of ours.
  constexpr std::size_t kMostMark = 4096;
  const FileDescriptor mark = open_for_reading(path + "/" + kSiteMark);
  if (!mark.is_open() || !is_regular_file(mark)) return "";
  std::string text(kMostMark, '\0');
  const ssize_t got = ::read(mark.get(), text.data(), text.size());
  text.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    if (text.compare(at, std::strlen(kTitleLine), kTitleLine) == 0) {
      std::string title;
      for (std::size_t i = at + std::strlen(kTitleLine); i < end; ++i) {
        // Undoes title_line: "\x5C" gives the byte 92, a backslash, and i moves past all four
        // characters. A backslash without two hex digits before the line's end is kept as it
        // stands.
        if (text[i] == '\\' && i + 3 < end && text[i + 1] == 'x' && std::isxdigit(static_cast<unsigned char>(text[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(text[i + 3]))) {
          title += static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16));
          i += 3;
        } else {
          title += text[i];
        }
      }
      return title;
    }
    at = end + 1;
  }
  return "";
}

std::string title_line(const std::string& title) {
  std::string line = kTitleLine;
  for (const char c : title) {
    // Compared unsigned, so that bytes from 0x80 up, as in accented UTF-8 letters, are kept and
    // not taken for negative control bytes. "A\B" becomes "title: A\x5CB", and a newline becomes
    // "\x0A", so a name never spills onto a second line.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte != 0x7F && c != '\\') {
      line += c;
      continue;
    }
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    line += escaped;
  }
  return line + "\n";
}

std::string quoted_path(const std::string& path) { return "\"" + printable_input(path) + "\""; }

bool is_mount_root(const std::string& path) {
  struct statx info;
  // The mask says whether the attribute is reported at all; without it a clear bit would prove
  // nothing.
  if (::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_INO, &info) == 0 &&
      (info.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT))
    return (info.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
  // Kernels before 5.8 do not say: a folder on another device than the
  // one above it is the top of a mount (a bind mount goes unseen).
  struct stat self, parent;
  const std::string above = std::filesystem::path(path).parent_path().string();
  if (::lstat(path.c_str(), &self) != 0 || ::stat(above.empty() ? "/" : above.c_str(), &parent) != 0) return false;
  // The second half catches "/", whose parent is itself: same device and same inode.
  return self.st_dev != parent.st_dev || (self.st_ino == parent.st_ino && self.st_dev == parent.st_dev);
}

}  // namespace dugout

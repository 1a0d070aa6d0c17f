// Ways to make a league folder fail under the real program: a small file
// system of its own that can be filled up or made read-only, and starting
// the program as a user that the folder's permissions apply to.
#pragma once

#include <pwd.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "support/scratch_dir.h"

namespace dugout {

namespace e2e {

// A tmpfs mounted on a folder in a mount namespace of this test process
// alone: no other process ever sees it, and it goes with the process
// whatever happens to the test.
class PrivateTmpfs {
 public:
  // Whether this process may mount (root with CAP_SYS_ADMIN); the first
  // call moves the process into its own namespace.
  static bool available() {
    static const bool ready = ::unshare(CLONE_NEWNS) == 0 &&
                              ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    return ready;
  }

  PrivateTmpfs(std::string path, std::size_t kilobytes) : path_(std::move(path)) {
    const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0777";
    if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) != 0)
      throw std::runtime_error("mount tmpfs: " + std::string(std::strerror(errno)));
  }
  ~PrivateTmpfs() { ::umount2(path_.c_str(), MNT_DETACH); }
  PrivateTmpfs(const PrivateTmpfs&) = delete;
  PrivateTmpfs& operator=(const PrivateTmpfs&) = delete;

  std::size_t free_bytes() const {
    struct statvfs info {};
    if (::statvfs(path_.c_str(), &info) != 0) throw std::runtime_error("statvfs");
    return static_cast<std::size_t>(info.f_bavail) * info.f_frsize;
  }
  // Takes up all but `left` bytes of the file system with a file of kFiller.
  void fill_leaving(std::size_t left) {
    const std::size_t free = free_bytes();
    if (free < left) throw std::runtime_error("the file system is too small for the league");
    write_file(path_ + "/" + kFiller, std::string(free - left, 'F'));
  }
  void make_read_only() {
    if (::mount(nullptr, path_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
      throw std::runtime_error("remount read-only: " + std::string(std::strerror(errno)));
  }

  static constexpr const char* kFiller = "filler";

 private:
  std::string path_;
};

// A file copied into a folder of its own under /tmp that every user may
// enter and run from; removed with the object.
class ReachableCopy {
 public:
  explicit ReachableCopy(const std::string& file) {
    char pattern[] = "/tmp/dugout-program-XXXXXX";
    if (!::mkdtemp(pattern) || ::chmod(pattern, 0755) != 0) throw std::runtime_error("mkdtemp for the program's copy");
    folder_ = pattern;
    path_ = folder_ + "/" + std::filesystem::path(file).filename().string();
    std::filesystem::copy_file(file, path_);
    if (::chmod(path_.c_str(), 0755) != 0) throw std::runtime_error("chmod " + path_);
  }
  ~ReachableCopy() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  ReachableCopy(const ReachableCopy&) = delete;
  ReachableCopy& operator=(const ReachableCopy&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string folder_, path_;
};

// The user the program is started as when the test runs as root, where
// permissions would not apply: "nobody". Not root: the test's own user.
struct FolderUser {
  static bool dropping() { return ::geteuid() == 0; }
  static uid_t uid() { return dropping() ? nobody()->pw_uid : ::geteuid(); }
  static gid_t gid() { return dropping() ? nobody()->pw_gid : ::getegid(); }

  // Runs `start` (which starts the program) as the folder's user, real and
  // effective, and takes the test's own user back at once: root stays the
  // saved user, the way back. (An effective user alone is not enough: a
  // program started with its real user root and its effective user another
  // runs in the kernel's secure mode, where a sanitizer cannot work.)
  template <class Start>
  static auto as_folder_user(Start start) {
    if (!dropping()) return start();
    struct Back {
      ~Back() {
        if (::setresuid(0, 0, 0) != 0 || ::setresgid(0, 0, 0) != 0) std::terminate();
        // A change of user makes a process undumpable, which would keep
        // this test's own leak check from reading its memory maps.
        ::prctl(PR_SET_DUMPABLE, 1);
      }
    };
    if (::setresgid(gid(), gid(), 0) != 0) throw std::runtime_error("setresgid");
    Back back;
    if (::setresuid(uid(), uid(), 0) != 0) throw std::runtime_error("setresuid");
    return start();
  }
  // The program as the folder's user can start it. The build's binary lies
  // inside the checkout, which may sit in a private folder (a home folder is
  // 0700 on Debian), so a user of its own gets a copy in a folder it can
  // reach, made once per test process.
  static std::string program() {
    if (!dropping()) return DUGOUT_BINARY;
    static const ReachableCopy copy(DUGOUT_BINARY);
    return copy.path();
  }
  // Gives the folder and everything in it to the folder's user.
  static void own(const std::string& folder) {
    if (!dropping()) return;
    if (::chown(folder.c_str(), uid(), gid()) != 0) throw std::runtime_error("chown " + folder);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
      if (::lchown(entry.path().c_str(), uid(), gid()) != 0) throw std::runtime_error("chown " + entry.path().string());
  }

 private:
  static const passwd* nobody() {
    static const passwd* entry = ::getpwnam("nobody");
    if (!entry) throw std::runtime_error("no user nobody");
    return entry;
  }
};

// Every entry of a folder: a file's bytes, "<folder>" for a folder inside.
inline std::map<std::string, std::string> folder_entries(const std::string& folder) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name == PrivateTmpfs::kFiller) continue;
    entries[name] = entry.is_directory() ? "<folder>" : read_file(entry.path().string());
  }
  return entries;
}

}  // namespace e2e

}  // namespace dugout

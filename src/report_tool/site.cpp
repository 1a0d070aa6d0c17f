#include "report_tool/site.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <algorithm>
#include <atomic>
#include <filesystem>

#include "base/fatal.h"
#include "base/file_descriptor.h"
#include "base/utf8.h"
#include "base/workers.h"
#include "reports/site_gather.h"
#include "reports/site_pages.h"

namespace dugout {

namespace {

namespace fs = std::filesystem;

// Teams whose pages are made at once: a few are enough to keep the disk
// busy, more would only crowd a shared machine.
constexpr int kSiteThreads = 4;

// A folder named in a message: its name is text, never a terminal control.
std::string in_quotes(const std::string& text) { return "\"" + printable_input(text) + "\""; }

std::string failure_of(const std::string& what) { return what + ": " + std::strerror(errno); }

constexpr char kMarkText[] =
    "This folder is a web site written by dugout-report site. The next run\n"
    "replaces the whole folder; keep nothing else in it.\n";

// A folder that may be replaced: missing, empty, or an earlier site.
void check_target(const std::string& target) {
  struct stat info;
  if (::lstat(target.c_str(), &info) != 0) {
    if (errno == ENOENT) return;
    throw FatalError{failure_of("cannot look at " + in_quotes(target))};
  }
  if (!S_ISDIR(info.st_mode)) throw FatalError{in_quotes(target) + " is not a folder; the site needs a folder of its own"};
  struct stat league;
  if (::stat(".", &league) == 0 && league.st_dev == info.st_dev && league.st_ino == info.st_ino)
    throw FatalError{in_quotes(target) + " is the league's folder; the site needs a folder of its own"};
  std::error_code error;
  const fs::path league_folder = fs::current_path(error);
  const fs::path canonical = fs::canonical(target, error);
  if (!error) {
    // The league inside the folder that would be replaced.
    const auto relative = league_folder.lexically_relative(canonical);
    if (!relative.empty() && *relative.begin() != "..")
      throw FatalError{in_quotes(target) + " holds the league's folder; the site needs a folder of its own"};
  }
  if (::access((target + "/" + kSiteMark).c_str(), F_OK) == 0) return;
  DIR* folder = ::opendir(target.c_str());
  if (!folder) throw FatalError{failure_of("cannot read the folder " + in_quotes(target))};
  bool empty = true;
  while (const dirent* entry = ::readdir(folder))
    if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) empty = false;
  ::closedir(folder);
  if (!empty)
    throw FatalError{in_quotes(target) + " is neither empty nor a site of dugout-report, and a site replaces its " +
                      "folder whole: choose a new or an empty folder"};
}

// The site under construction: a fresh folder beside the target, removed
// with everything in it unless it was put in the target's place.
class SiteFolder {
 public:
  explicit SiteFolder(const std::string& target) : target_(target) {
    const fs::path path(target);
    std::string pattern = (path.parent_path() / ("." + path.filename().string() + ".new-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) throw FatalError{failure_of("cannot make a folder beside " + in_quotes(target))};
    folder_ = pattern;
    // mkdtemp makes it private; a site is for reading, as the umask allows.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(folder_.c_str(), 0777 & ~mask);
    folder_fd_ = FileDescriptor(::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder_fd_.is_open()) {
      remove();
      throw FatalError{failure_of("cannot open " + in_quotes(folder_))};
    }
  }
  ~SiteFolder() {
    folder_fd_.close();
    remove();
  }
  SiteFolder(const SiteFolder&) = delete;
  SiteFolder& operator=(const SiteFolder&) = delete;

  void add(const std::string& file, const std::string& bytes) {
    FileDescriptor page(::openat(folder_fd_.get(), file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!page.is_open()) throw FatalError{failure_of("cannot write " + file + " of the site")};
    if (!write_all(page.get(), bytes.data(), bytes.size()) || !page.close()) throw FatalError{failure_of("cannot write " + file + " of the site")};
    files_ += 1;
    bytes_ += bytes.size();
  }

  // The whole site on disk, then in the target's place in one rename: an
  // old site goes out in the same step and is removed after.
  void commit() {
    if (::syncfs(folder_fd_.get()) != 0) throw FatalError{failure_of("cannot flush the site to disk")};
    if (::renameat2(AT_FDCWD, folder_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) == 0) {
      folder_.clear();
    } else if (errno == EEXIST || errno == ENOTEMPTY) {
      if (::renameat2(AT_FDCWD, folder_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) != 0)
        throw FatalError{failure_of("cannot put the site in the place of " + in_quotes(target_))};
      // The folder now holds the old site; the destructor removes it.
    } else {
      throw FatalError{failure_of("cannot put the site in the place of " + in_quotes(target_))};
    }
    // The rename itself on disk too.
    FileDescriptor parent(::open(fs::path(target_).parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!parent.is_open() || ::fsync(parent.get()) != 0)
      throw FatalError{failure_of("cannot flush the folder of " + in_quotes(target_))};
  }

  std::size_t files() const { return files_; }
  std::size_t bytes() const { return bytes_; }

 private:
  void remove() {
    if (folder_.empty()) return;
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
    folder_.clear();
  }
  std::string target_;
  std::string folder_;
  FileDescriptor folder_fd_;
  // Pages come from several threads.
  std::atomic<std::size_t> files_{0};
  std::atomic<std::size_t> bytes_{0};
};

}  // namespace

std::string write_league_site(const std::string& target, const std::string& title, int teams) {
  check_target(target);
  const SiteLeague league = gather_site(title, teams);
  SiteFolder folder(target);
  folder.add(kSiteMark, kMarkText);
  const auto threads = static_cast<unsigned>(worker_count(kSiteThreads, static_cast<int>(league.teams.size())));
  write_site_pages(
      league, [&folder](const std::string& file, const std::string& bytes) { folder.add(file, bytes); }, threads);
  folder.commit();
  return "Wrote the site of " + std::to_string(league.teams.size()) + " teams into " + printable_input(target) + ": " +
         std::to_string(folder.files()) + " files, " + std::to_string(folder.bytes()) + " bytes.\n";
}

}  // namespace dugout

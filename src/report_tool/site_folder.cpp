#include "report_tool/site_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "base/fatal.h"
#include "report_tool/site_look.h"

namespace dugout {

namespace {

namespace fs = std::filesystem;

constexpr char kMarkText[] =
    "This folder is a web site written by dugout-report site. The next run\n"
    "replaces the whole folder, and only while it holds nothing but the\n"
    "site's own files: keep nothing else in it.\n";

std::string cause(int error) { return std::strerror(error); }

// What `path` holds, in words, when look_at found it no site.
std::string holds(const std::string& path, const FolderLook& look) {
  if (look.error != 0) return quoted_path(path) + " cannot be read (" + cause(look.error) + ")";
  if (look.entry.empty()) return quoted_path(path) + " is no folder";
  if (look.entry == kSiteMark) return quoted_path(path) + " holds files but no " + kSiteMark;
  return quoted_path(path) + " holds " + quoted_path(look.entry) + ", which no site writes";
}

// `.NAME.new-` and the six characters mkdtemp adds.
bool is_leftover_of(const std::string& entry, const std::string& prefix) {
  return entry.size() == prefix.size() + 6 && entry.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

SiteFolder::SiteFolder(const std::string& target, const std::string& title) : target_(target) {
  const fs::path path(target);
  parent_ = path.parent_path().string();
  const std::string unchanged = "; " + quoted_path(target_) + " is as it was";
  parent_lock_ = open_folder(parent_);
  if (!parent_lock_.is_open())
    fail("cannot open the folder " + quoted_path(parent_) + ": " + cause(errno) + unchanged);
  if (::flock(parent_lock_.get(), LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK)
      fail("another dugout-report is writing a site in " + quoted_path(parent_) + unchanged +
                ": try again once it has finished");
    fail("cannot lock the folder " + quoted_path(parent_) + ": " + cause(errno) + unchanged);
  }
  clear_leftovers();
  // Looked at only now: a leftover put back may have changed what DIR holds.
  const FolderLook look = look_at(target_);
  if (look.kind == FolderLook::Kind::kOther)
    fail(holds(target_, look) + ", and a site replaces its folder whole: choose a new or an empty folder; " +
              "it was left as it is");

  std::string pattern = (path.parent_path() / ("." + path.filename().string() + ".new-XXXXXX")).string();
  if (!::mkdtemp(pattern.data()))
    fail("cannot make a folder beside " + quoted_path(target_) + ": " + cause(errno) + unchanged);
  folder_ = pattern;
  // mkdtemp makes it private; a site is for reading, as the umask allows.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(folder_.c_str(), 0777 & ~mask);
  try {
    folder_fd_ = open_folder(folder_);
    if (!folder_fd_.is_open()) fail("cannot open " + quoted_path(folder_) + ": " + cause(errno) + unchanged);
    // The mark goes first, and on disk before any page, so that no folder
    // of pages is ever without it, also after a power failure.
    page(kSiteMark, kMarkText + title_line(title));
    if (::fsync(folder_fd_.get()) != 0)
      fail("cannot flush " + quoted_path(folder_) + ": " + cause(errno) + unchanged);
  } catch (...) {
    remove_own();
    throw;
  }
}

SiteFolder::~SiteFolder() { remove_own(); }

void SiteFolder::remove_own() {
  folder_fd_.close();
  if (folder_.empty()) return;
  // Only the run's own pages are in it; what cannot be removed is left
  // for the next run to clear.
  std::string ignored;
  remove_site_folder(folder_, ignored);
  folder_.clear();
}

// A page's file: the bytes checked as they go, the page counted once
// its file is closed.
class SiteFolder::Page : public PageFile {
 public:
  Page(SiteFolder& folder, const std::string& file) : folder_(folder), file_(file) {
    page_ = create_new_file_in(folder.folder_fd_, file);
    if (!page_.is_open()) folder.fail_page(file);
  }
  void write(std::string_view bytes) override {
    if (!write_all(page_.get(), bytes.data(), bytes.size())) folder_.fail_page(file_);
    bytes_ += bytes.size();
  }
  void finish() override {
    if (!page_.close()) folder_.fail_page(file_);
    folder_.files_ += 1;
    folder_.bytes_ += bytes_;
  }

 private:
  SiteFolder& folder_;
  std::string file_;
  FileDescriptor page_;
  std::size_t bytes_ = 0;
};

std::unique_ptr<PageFile> SiteFolder::begin(const std::string& file) { return std::make_unique<Page>(*this, file); }

void SiteFolder::fail_page(const std::string& file) const {
  fail("cannot write " + file + " of the site: " + cause(errno) + "; " + quoted_path(target_) + " is as it was");
}

void SiteFolder::clear_leftovers() {
  const std::string prefix = "." + fs::path(target_).filename().string() + ".new-";
  std::vector<std::string> leftovers;
  {
    std::unique_ptr<DIR, int (*)(DIR*)> parent(::opendir(parent_.c_str()), ::closedir);
    if (!parent) fail("cannot read the folder " + quoted_path(parent_) + ": " + cause(errno) + "; " + quoted_path(target_) +
                           " is as it was");
    while (const dirent* entry = ::readdir(parent.get()))
      if (is_leftover_of(entry->d_name, prefix)) leftovers.push_back(parent_ + "/" + entry->d_name);
  }
  for (const std::string& leftover : leftovers) {
    const FolderLook look = look_at(leftover);
    if (look.kind == FolderLook::Kind::kMissing) continue;
    if (look.kind == FolderLook::Kind::kOther) put_back(leftover);
    else remove_old(leftover, quoted_path(target_) + " is as it was");
  }
}

// A run stopped between taking a folder that is no site out of DIR's place
// and putting it back: the site that took its place goes, the folder
// comes back.
void SiteFolder::put_back(const std::string& leftover) {
  const FolderLook look = look_at(target_);
  if (look.kind == FolderLook::Kind::kOther)
    fail(holds(leftover, look_at(leftover)) + " (left beside " + quoted_path(target_) + " by a run that was stopped), and " +
              holds(target_, look) + ": both were left as they are");
  const unsigned how = look.kind == FolderLook::Kind::kMissing ? RENAME_NOREPLACE : RENAME_EXCHANGE;
  if (::renameat2(AT_FDCWD, leftover.c_str(), AT_FDCWD, target_.c_str(), how) != 0 || !flush_folder(parent_))
    fail("cannot put " + quoted_path(leftover) + ", left beside " + quoted_path(target_) +
              " by a run that was stopped, back in its place: " + cause(errno) + "; both were left as they are");
  if (how == RENAME_EXCHANGE) remove_old(leftover, quoted_path(target_) + " holds again what it held before that run");
}

void SiteFolder::remove_old(const std::string& old, const std::string& fate) {
  std::string failed;
  if (!remove_site_folder(old, failed))
    fail("cannot remove " + quoted_path(failed) + " of an earlier site beside " + quoted_path(target_) + ": " + cause(errno) +
              "; " + fate + ", and " + quoted_path(old) + " is left beside it");
}

void SiteFolder::commit() {
  const std::string unchanged = "; " + quoted_path(target_) + " is as it was";
  if (::syncfs(folder_fd_.get()) != 0) fail("cannot flush the site to disk: " + cause(errno) + unchanged);
  if (::renameat2(AT_FDCWD, folder_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) == 0) {
    folder_.clear();
    if (!flush_folder(parent_))
      fail("cannot flush the folder " + quoted_path(parent_) + ": " + cause(errno) + "; " + quoted_path(target_) +
                " holds the new site, which a power failure may yet take back");
    return;
  }
  if ((errno != EEXIST && errno != ENOTEMPTY) ||
      ::renameat2(AT_FDCWD, folder_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) != 0)
    fail("cannot put the site in the place of " + quoted_path(target_) + ": " + cause(errno) + unchanged);
  // folder_ now names what stood in DIR's place, which may have changed
  // since it was first looked at.
  const FolderLook look = look_at(folder_);
  if (look.kind == FolderLook::Kind::kOther) {
    if (::renameat2(AT_FDCWD, folder_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) != 0) {
      const int error = errno;
      const std::string moved = folder_;
      folder_.clear();  // never removed: it is not the run's
      fail(quoted_path(target_) + " changed while the site was built and could not be put back: " + cause(error) +
                "; what it held is in " + quoted_path(moved) + ", the new site in " + quoted_path(target_));
    }
    // Best done: should a power failure undo the exchange back, the next
    // run finds the folder beside DIR and puts it back itself.
    flush_folder(parent_);
    fail(quoted_path(target_) + " changed while the site was built: " + holds(target_, look) +
              " now; it was left as it is and the site was not written");
  }
  const std::string old = folder_;
  folder_.clear();
  // The exchange on disk before the old site goes: a power failure must
  // never find DIR's old pages half removed in DIR's place.
  if (!flush_folder(parent_))
    fail("cannot flush the folder " + quoted_path(parent_) + ": " + cause(errno) + "; " + quoted_path(target_) +
              " holds the new site, and the old one stays in " + quoted_path(old) + " until the next run");
  remove_old(old, quoted_path(target_) + " holds the new site");
}

}  // namespace dugout

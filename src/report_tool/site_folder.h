// The folder a site is built in, beside DIR, and the one step that puts
// it in DIR's place, so that a web server serving DIR never serves half a
// site.
//
// The pages go into a hidden folder `.NAME.new-XXXXXX` beside DIR, its
// mark first. Once they are all on disk the folder is exchanged with DIR
// in one rename (or simply renamed when DIR is missing). DIR may have
// changed while the site was built, so what the exchange took out of DIR's
// place is looked at again before anything is removed: only an empty
// folder or an earlier site is (site_look.h); anything else is exchanged
// back and the run fails, naming what was found.
//
// One run at a time writes beside DIR: each holds a lock on DIR's parent
// folder while it runs, and begins by clearing what a run that was killed
// or cut off by a power failure left there: a folder under construction or
// an old site is removed; a folder that is no site (taken out of DIR's
// place just before the kill) is put back in DIR's place when a site stands
// there, or when nothing does.
#pragma once

#include <atomic>
#include <cstddef>
#include <string>

#include "base/file_descriptor.h"
#include "reports/site_pages.h"

namespace dugout {

class SiteFolder : public PageSink {
 public:
  // Locks DIR's parent folder, clears what earlier runs left beside
  // `target` (an absolute path) and makes the folder to build in. Throws
  // FatalError.
  // `title`: the league's name, kept in the site's mark.
  SiteFolder(const std::string& target, const std::string& title);
  // The folder under construction is removed unless it went in DIR's place.
  ~SiteFolder();
  SiteFolder(const SiteFolder&) = delete;
  SiteFolder& operator=(const SiteFolder&) = delete;

  // A page into the folder, written as it comes; from several threads at
  // once. Its writes throw FatalError.
  std::unique_ptr<PageFile> begin(const std::string& file) override;
  // The whole site on disk, then in DIR's place; what stood there before is
  // removed when it was empty or an earlier site. Throws FatalError.
  void commit();

  std::size_t files() const { return files_; }
  std::size_t bytes() const { return bytes_; }

 private:
  class Page;
  [[noreturn]] void fail_page(const std::string& file) const;
  void clear_leftovers();
  void put_back(const std::string& leftover);
  // `fate`: what DIR holds, for the message when the removal fails.
  void remove_old(const std::string& old, const std::string& fate);
  void remove_own();
  std::string target_;
  std::string parent_;
  FileDescriptor parent_lock_;
  std::string folder_;  // empty once it is DIR or removed
  FileDescriptor folder_fd_;
  std::atomic<std::size_t> files_{0};
  std::atomic<std::size_t> bytes_{0};
};

}  // namespace dugout

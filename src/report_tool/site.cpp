#include "report_tool/site.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/fatal.h"
#include "base/file_descriptor.h"
#include "base/utf8.h"
#include "base/thread_pool.h"
#include "report_tool/parent_folders.h"
#include "report_tool/site_folder.h"
#include "report_tool/site_look.h"
#include "reports/site_gather.h"
#include "reports/site_pages.h"

namespace dugout {

namespace {

namespace fs = std::filesystem;

// Teams whose pages are made at once: a few are enough to keep the disk
// busy, more would only crowd a shared machine.
constexpr int kSiteThreads = 4;

// The places a site never goes, found before any work. What DIR holds is
// looked at by SiteFolder, once what earlier runs left beside it is cleared.
void check_target(const std::string& target) {
  const std::string untouched = "; nothing was written";
  struct stat info;
  if (::lstat(target.c_str(), &info) != 0) {
    if (errno == ENOENT) return;
    throw FatalError{"cannot look at " + quoted_path(target) + ": " + std::strerror(errno) + untouched};
  }
  if (!S_ISDIR(info.st_mode))
    throw FatalError{quoted_path(target) + " is not a folder; the site needs a folder of its own" + untouched};
  struct stat league;
  if (::stat(".", &league) == 0 && league.st_dev == info.st_dev && league.st_ino == info.st_ino)
    throw FatalError{quoted_path(target) + " is the league's folder; the site needs a folder of its own" + untouched};
  std::error_code error;
  const fs::path league_folder = fs::current_path(error);
  const fs::path canonical = fs::canonical(target, error);
  if (!error) {
    // The league inside the folder that would be replaced.
    const auto relative = league_folder.lexically_relative(canonical);
    if (!relative.empty() && *relative.begin() != "..")
      throw FatalError{quoted_path(target) + " holds the league's folder; the site needs a folder of its own" + untouched};
  }
  // The site goes in DIR's place in one rename, and the top of a disk (a
  // USB stick's) cannot be renamed: refused before any work, not after.
  if (is_mount_root(target))
    throw FatalError{quoted_path(target) + " is the top of a mounted disk, which the site cannot replace in one step; " +
                      "name a folder on it, as " + quoted_path(target + "/league") + untouched};
}

}  // namespace

std::string write_league_site(const std::string& target, const std::string& title, const std::string& otherwise,
                              int teams) {
  check_target(target);
  make_parent_folders(target);
  std::string league_title = title.empty() ? site_title(target) : title;
  if (league_title.empty()) league_title = otherwise;
  SiteFolder folder(target, league_title);
  const auto threads = static_cast<unsigned>(worker_count(kSiteThreads, teams));
  const SiteLeague league = gather_site(league_title, teams, threads);
  write_site_pages(league, folder, threads);
  folder.commit();
  return "Wrote the site of " + std::to_string(league.teams.size()) + " teams into " + printable_input(target) + ": " +
         std::to_string(folder.files()) + " files, " + std::to_string(folder.bytes()) + " bytes.\n";
}

}  // namespace dugout

/*
 * Climbs from the target to the nearest ancestor that exists, noting the missing folders on the
 * way, then makes them in reverse, outermost first.
 */
#include "report_tool/parent_folders.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "base/fatal.h"
#include "base/file_descriptor.h"
#include "report_tool/site_look.h"

namespace dugout {

namespace fs = std::filesystem;

void make_parent_folders(const std::string& target) {
  std::vector<fs::path> missing;
  // With only "/a" present, the target "/a/b/c/file" leaves "/a/b/c" and "/a/b" in the list, in
  // that order. A relative path ends the climb when its parent is empty.
  for (fs::path above = fs::path(target).parent_path(); !above.empty() && above != above.root_path();
       above = above.parent_path()) {
    struct stat info;
    if (::lstat(above.c_str(), &info) == 0) break;
    if (errno != ENOENT)
      throw FatalError{"cannot look at " + quoted_path(above.string()) + ": " + std::strerror(errno) + "; nothing was written"};
    missing.push_back(above);
  }
  for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
    // EEXIST is accepted because another process may make the folder between the lstat above and
    // this call.
    if (::mkdir(it->c_str(), 0777) != 0 && errno != EEXIST)
      throw FatalError{"cannot make the folder " + quoted_path(it->string()) + ": " + std::strerror(errno) +
                       "; nothing else was written"};
    if (!flush_folder(it->parent_path().string()))
      throw FatalError{"cannot flush the folder " + quoted_path(it->parent_path().string()) + ": " +
                       std::strerror(errno) + "; nothing else was written"};
  }
}

}  // namespace dugout

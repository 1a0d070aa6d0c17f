// dugout-report site as a child process the test can stop, let go on and
// kill at moments of its run, and the folders around a site's DIR: what
// stands beside it and every file in it, for proving what a run left.
#pragma once

#include <signal.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/report_tool_fixture.h"
#include "support/child_process.h"
#include "support/folder_changes.h"

namespace dugout {

namespace site_run {

// dugout-report -C league site DIR, with no input; `wrapper` (strace and
// its options) starts it when given.
class SiteRun : public Child {
 public:
  SiteRun(const std::string& league, const std::string& dir, std::vector<std::string> wrapper = {})
      : Child(with_wrapper(std::move(wrapper), {report_tool::binary(), "-C", league, "site", dir})) {
    close_input();
  }
  void signal(int number) const { ::kill(pid(), number); }
  // The exit status, or 128 + the signal that ended it.
  int wait() { return wait_exit(std::chrono::seconds(60)); }

 private:
  static std::vector<std::string> with_wrapper(std::vector<std::string> wrapper, const std::vector<std::string>& argv) {
    wrapper.insert(wrapper.end(), argv.begin(), argv.end());
    return wrapper;
  }
};

// A test in a scratch folder that holds the small league in "my league",
// the site's DIR to go beside it.
class BesideTheLeague : public ::testing::Test {
 protected:
  void SetUp() override {
    league_ = dir_.file("my league");
    std::filesystem::create_directory(league_);
    std::filesystem::current_path(league_);
    report_tool::write_small_league();
    std::filesystem::current_path(dir_.path());
  }
  ScratchDir dir_;
  std::string league_;
};

// The names in `folder`.
inline std::set<std::string> names_in(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Every file under `path` by its path below it, with its bytes ("<dir>"
// for a folder); a file at `path` itself is the one entry "".
inline std::map<std::string, std::string> tree_bytes(const std::string& path) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> files;
  if (!fs::exists(fs::symlink_status(path))) return files;
  if (!fs::is_directory(fs::symlink_status(path))) return {{"", read_file(path)}};
  for (const auto& entry : fs::recursive_directory_iterator(path)) {
    const std::string name = fs::relative(entry.path(), path).string();
    files[name] = entry.is_directory() ? "<dir>" : read_file(entry.path().string());
  }
  return files;
}

}  // namespace site_run

}  // namespace dugout

// dugout-report site as a child process the test can stop, let go on and
// kill at moments of its run, and the folders around a site's DIR: what
// stands beside it and every file in it, for proving what a run left.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/report_tool_fixture.h"
#include "support/folder_changes.h"

namespace dugout {

namespace site_run {

class SiteRun {
 public:
  // dugout-report -C league site DIR [more], its output into `err_file`.
  SiteRun(const std::string& league, const std::string& dir, const std::string& err_file) : err_file_(err_file) {
    const std::vector<std::string> argv = {report_tool::binary(), "-C", league, "site", dir};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const int spawned = ::posix_spawn(&pid_, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) throw std::runtime_error("cannot start dugout-report");
    pidfd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
  }
  ~SiteRun() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      wait();
    }
    if (pidfd_ >= 0) ::close(pidfd_);
  }
  SiteRun(const SiteRun&) = delete;
  SiteRun& operator=(const SiteRun&) = delete;

  // Readable once the run has ended, for wait_for_folder_changes.
  int exit_fd() const { return pidfd_; }
  void signal(int number) const { ::kill(pid_, number); }
  // The exit status, or 128 + the signal that ended it.
  int wait() {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  std::string err() const { return read_file(err_file_); }

 private:
  std::string err_file_;
  pid_t pid_ = -1;
  int pidfd_ = -1;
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

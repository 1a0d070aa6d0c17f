// The step that puts a site in DIR's place, against a user who changes DIR
// while the site is built, against what killed runs leave beside DIR, and
// against places no rename can replace: nothing of a user's is removed,
// every refusal leaves DIR byte for byte as it was, and nothing is left
// beside DIR.
#include <sys/file.h>
#include <sys/inotify.h>

#include <gtest/gtest.h>

#include <fcntl.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "base/file_descriptor.h"
#include "e2e/site_run.h"
#include "support/external_program.h"

namespace dugout {

namespace {

namespace fs = std::filesystem;
using site_run::names_in;
using site_run::tree_bytes;

class SiteExchange : public site_run::BesideTheLeague {
 protected:
  report_tool::Run site(const std::string& dir = "out") { return report_tool::report({"-C", league_, "site", dir}); }
  // Only the league and DIR beside DIR.
  void expect_nothing_beside() const {
    EXPECT_EQ(names_in(dir_.path()), (std::set<std::string>{"my league", "out"}));
  }
  // A run into "out" stopped once it has made its folder beside DIR and
  // before its exchange (DIR untouched), after `before` has made DIR; null
  // when no try of many could be stopped in time. A run that got past its
  // pages before it could be stopped is let end, so that the next try runs
  // alone.
  std::unique_ptr<site_run::SiteRun> stopped_before_exchange(const std::function<void()>& before,
                                                             const std::vector<std::string>& wrapper = {}) {
    const std::string out = dir_.file("out");
    for (int attempt = 0; attempt < 50; ++attempt) {
      fs::remove_all(out);
      before();
      const auto bytes = tree_bytes(out);
      const int inotify = watch_folder_changes(dir_.path().c_str());
      if (inotify < 0) return nullptr;
      auto run = std::make_unique<site_run::SiteRun>(league_, out, wrapper);
      // The first change beside DIR is the run's own folder.
      const int changes = wait_for_folder_changes(inotify, run->exit_fd(), 1);
      run->signal(SIGSTOP);
      ::close(inotify);
      const auto beside = names_in(dir_.path());
      if (changes == 1 && tree_bytes(out) == bytes &&
          std::any_of(beside.begin(), beside.end(), [](const std::string& name) { return name.starts_with(".out.new-"); }))
        return run;
      run->signal(SIGCONT);
      run->wait();
    }
    return nullptr;
  }
};

// A user changes DIR after the run has looked at it: the run is stopped
// once it has made its folder beside DIR, DIR is changed, the run goes on.
// A run that got past its pages before it could be stopped is tried again.
TEST_F(SiteExchange, AFolderChangedWhileTheSiteIsBuiltIsKept) {
  struct Case {
    const char* name;
    std::function<void()> before, during;
    std::string message;  // empty: the site is written
  };
  const std::string out = dir_.file("out");
  const std::string changed = "\"" + out + "\" changed while the site was built: \"" + out + "\" ";
  const std::string refused = " now; it was left as it is and the site was not written";
  const std::vector<Case> cases = {
      {"a new folder made and filled", [] {}, [] { fs::create_directory("out"), write_file("out/notes.txt", "keep"); },
       changed + "holds \"notes.txt\", which no site writes" + refused},
      {"an empty folder filled", [] { fs::create_directory("out"); }, [] { write_file("out/notes.txt", "keep"); },
       changed + "holds \"notes.txt\", which no site writes" + refused},
      {"an earlier site given a file of the user's", [this] { ASSERT_EQ(site().status, 0); },
       [] { write_file("out/notes.txt", "keep"); }, changed + "holds \"notes.txt\", which no site writes" + refused},
      {"an earlier site given a folder", [this] { ASSERT_EQ(site().status, 0); },
       [] { fs::create_directory("out/photos.html"); }, changed + "holds \"photos.html\", which no site writes" + refused},
      {"a folder replaced by a file", [] { fs::create_directory("out"); },
       [] { fs::remove("out"), write_file("out", "a file"); }, changed + "is no folder" + refused},
      {"a new folder made empty", [] {}, [] { fs::create_directory("out"); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto run = stopped_before_exchange(c.before);
    ASSERT_TRUE(run) << "no run could be stopped before its exchange";
    c.during();
    const auto left = tree_bytes(out);
    run->signal(SIGCONT);
    const int status = run->wait();
    if (c.message.empty()) {
      EXPECT_EQ(status, 0) << run->err();
      EXPECT_TRUE(file_exists("out/index.html"));
    } else {
      EXPECT_EQ(status, 1);
      EXPECT_EQ(run->err(), "dugout-report: " + c.message + "\n");
      EXPECT_EQ(tree_bytes(out), left);
    }
    expect_nothing_beside();
  }
}

// DIR changed while the site was built, and the exchange that should put
// it back fails (strace makes the third rename fail): what DIR held is kept
// in the run's folder beside it, named in the message, and the next run
// puts it back in DIR's place.
TEST_F(SiteExchange, AChangedFolderThatCannotBePutBackIsKeptAndPutBackByTheNextRun) {
  NEEDS_PROGRAM("strace", "strace");
  const std::string out = dir_.file("out");
  const auto run = stopped_before_exchange([this] { ASSERT_EQ(site().status, 0); },
                                           {program_on_path("strace"), "-f", "-qq", "-E", traced_sanitizer_options(),
                                            "-o", "/dev/null", "-e", "inject=renameat2:error=EIO:when=3"});
  ASSERT_TRUE(run) << "no run could be stopped before its exchange";
  write_file("out/notes.txt", "keep");
  const auto left = tree_bytes(out);
  run->signal(SIGCONT);
  ASSERT_EQ(run->wait(), 1);
  const std::string& err = run->err();
  const std::string held = "dugout-report: \"" + out + "\" changed while the site was built and could not be put back: " +
                           "Input/output error; what it held is in \"";
  const std::string site_in = "\", the new site in \"" + out + "\"\n";
  ASSERT_TRUE(err.starts_with(held) && err.ends_with(site_in)) << err;
  const std::string kept = err.substr(held.size(), err.size() - held.size() - site_in.size());
  EXPECT_TRUE(kept.starts_with(dir_.file(".out.new-"))) << kept;
  EXPECT_EQ(tree_bytes(kept), left);
  EXPECT_TRUE(file_exists("out/index.html"));

  const report_tool::Run next = site();
  EXPECT_EQ(next.status, 1);
  EXPECT_EQ(next.err, "dugout-report: \"" + out +
                          "\" holds \"notes.txt\", which no site writes, and a site replaces its folder whole: choose a "
                          "new or an empty folder; it was left as it is\n");
  EXPECT_EQ(tree_bytes(out), left);
  expect_nothing_beside();
}

// What a run killed at each step of its work leaves beside DIR, as the
// next run finds it.
TEST_F(SiteExchange, TheNextRunClearsWhatKilledRunsLeftBesideDir) {
  ASSERT_EQ(site("model").status, 0);
  const auto a_site = tree_bytes("model");
  const auto site_at = [&](const std::string& folder) {
    fs::create_directory(folder);
    for (const auto& [name, bytes] : a_site) write_file(folder + "/" + name, bytes);
  };
  const auto folder_with = [](const std::string& folder, const std::vector<std::string>& files) {
    fs::create_directory(folder);
    for (const std::string& file : files) write_file(folder + "/" + file, "bytes of " + file);
  };
  struct Case {
    const char* name;
    std::function<void()> left;                 // DIR and what stands beside it
    std::set<std::string> beside_after;          // besides the league and DIR
    std::string message;                         // empty: the site is written
  };
  const std::string out = dir_.file("out");
  const std::vector<Case> cases = {
      {"killed once its folder was made", [&] { fs::create_directory(".out.new-a1B2c3"); }, {}, ""},
      {"killed while it wrote the pages",
       [&] { folder_with(".out.new-a1B2c3", {".dugout-site", "style.css", "index.html", "team-braves.html"}); }, {}, ""},
      {"killed once the old site was taken out", [&] { site_at("out"), site_at(".out.new-Old123"); }, {}, ""},
      {"killed while the old site was removed", [&] { site_at("out"), folder_with(".out.new-Old123", {".dugout-site"}); },
       {}, ""},
      {"killed twice", [&] { site_at(".out.new-Old123"), folder_with(".out.new-a1B2c3", {}); }, {}, ""},
      // The exchange took a folder of the user's out of DIR's place and the
      // run was killed before it put it back: it comes back, and is refused.
      {"killed before a user's folder was put back, a site in its place",
       [&] { site_at("out"), folder_with(".out.new-Usr123", {"notes.txt"}); }, {},
       "\"" + out + "\" holds \"notes.txt\", which no site writes, and a site replaces its folder whole: choose a new or "
       "an empty folder; it was left as it is"},
      {"killed before a user's file was put back, nothing in its place", [&] { write_file(".out.new-Usr123", "a file"); },
       {}, "\"" + out + "\" is no folder, and a site replaces its folder whole: choose a new or an empty folder; it was "
       "left as it is"},
      {"a user's folder beside a user's folder",
       [&] { folder_with("out", {"letter.txt"}), folder_with(".out.new-Usr123", {"notes.txt"}); }, {".out.new-Usr123"},
       "\"" + dir_.file(".out.new-Usr123") + "\" holds \"notes.txt\", which no site writes (left beside \"" + out +
           "\" by a run that was stopped), and \"" + out +
           "\" holds \"letter.txt\", which no site writes: both were left as they are"},
      // Names of other sites and names no run makes are left alone.
      {"other names", [&] { site_at(".web.new-a1B2c3"), site_at(".out.new-a1B2c"), site_at("out.new-a1B2c3"); },
       {".web.new-a1B2c3", ".out.new-a1B2c", "out.new-a1B2c3"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& name : names_in(dir_.path()))
      if (name != "my league" && name != "model") fs::remove_all(name);
    c.left();
    std::map<std::string, std::map<std::string, std::string>> kept;
    for (const std::string& name : c.beside_after) kept[name] = tree_bytes(name);
    const auto run = site();
    std::set<std::string> beside = c.beside_after;
    beside.insert({"my league", "model", "out"});
    if (c.message.empty()) {
      EXPECT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(tree_bytes("out"), a_site);
    } else {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, "dugout-report: " + c.message + "\n");
      // The user's own is back in DIR's place, as it was.
      EXPECT_NE(tree_bytes("out"), a_site);
      EXPECT_EQ(tree_bytes("out").count(".dugout-site"), 0u);
    }
    EXPECT_EQ(names_in(dir_.path()), beside);
    for (const auto& [name, bytes] : kept) EXPECT_EQ(tree_bytes(name), bytes) << name;
  }
}

// An old site that cannot be removed (a file made immutable) is a
// failure that says where the rest is; the next run that can removes it.
TEST_F(SiteExchange, AnOldSiteThatCannotBeRemovedIsAFailure) {
  ASSERT_EQ(site().status, 0);
  NEEDS_PROGRAM("chattr", "e2fsprogs");
  const std::string stuck = dir_.file("out/team-braves.html");
  if (report_tool::run_program({program_on_path("chattr"), "+i", stuck}).status != 0)
    GTEST_SKIP() << "this file system keeps no immutable flag";
  const auto run = site();
  report_tool::run_program({program_on_path("chattr"), "-i", "-R", dir_.path()});
  EXPECT_EQ(run.status, 1);
  std::set<std::string> beside = names_in(dir_.path());
  ASSERT_EQ(beside.size(), 3u);
  beside.erase("my league");
  beside.erase("out");
  const std::string left = dir_.file(*beside.begin());
  EXPECT_EQ(run.err, "dugout-report: cannot remove \"" + left + "/team-braves.html\" of an earlier site beside \"" +
                         dir_.file("out") + "\": Operation not permitted; \"" + dir_.file("out") +
                         "\" holds the new site, and \"" + left + "\" is left beside it\n");
  EXPECT_TRUE(file_exists("out/index.html"));
  ASSERT_EQ(site().status, 0);
  expect_nothing_beside();
}

// One run at a time beside DIR: a second finds the lock and changes nothing.
TEST_F(SiteExchange, ASecondRunBesideDirIsRefusedWhileOneRuns) {
  ASSERT_EQ(site().status, 0);
  const auto before = tree_bytes("out");
  const FileDescriptor parent(::open(dir_.path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  ASSERT_EQ(::flock(parent.get(), LOCK_EX), 0);
  const auto run = site();
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "dugout-report: another dugout-report is writing a site in \"" + dir_.path() + "\"; \"" +
                         dir_.file("out") + "\" is as it was: try again once it has finished\n");
  EXPECT_EQ(tree_bytes("out"), before);
  expect_nothing_beside();
}

// The top of a mounted disk (a USB stick's) cannot be renamed: the run
// says so before any work and writes nothing, on it or beside it.
TEST_F(SiteExchange, TheTopOfAMountedDiskIsRefusedBeforeAnyWork) {
  NEEDS_PROGRAM("unshare", "util-linux");
  fs::create_directory("out");
  write_file("out/.keep", "");
  struct Case {
    const char* name;
    const char* mount;
  };
  const Case cases[] = {
      {"a disk of its own", "mount -t tmpfs none \"$1\""},
      {"a folder mounted on itself", "mount --bind \"$1\" \"$1\""},
  };
  const auto before = tree_bytes("out");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // In a mount namespace of its own, so that the mount ends with the run.
    const std::string script = std::string(c.mount) + " || exit 77\nexec \"$2\" -C \"$3\" site \"$1\"";
    const auto run = report_tool::run_program({program_on_path("unshare"), "-m", "/bin/sh", "-c", script, "sh",
                                               dir_.file("out"), report_tool::binary(), league_});
    if (run.status == 77) GTEST_SKIP() << "no mount can be made here: " << run.err;
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "dugout-report: \"" + dir_.file("out") +
                           "\" is the top of a mounted disk, which the site cannot replace in one step; name a folder "
                           "on it, as \"" + dir_.file("out") + "/league\"; nothing was written\n");
    EXPECT_EQ(tree_bytes("out"), before);
    expect_nothing_beside();
  }
}

}  // namespace

}  // namespace dugout

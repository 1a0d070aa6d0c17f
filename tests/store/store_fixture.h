// A scratch league folder with fresh globals, for the team store's tests:
// dialogs run in-process on scripted keys and the files are checked with
// the tests' own reader and writer (support/league_files.h).
#pragma once

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/fatal.h"
#include "base/run_guard.h"
#include "console/console.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "support/league_files.h"
#include "support/scratch_dir.h"

namespace dugout {

namespace store_test {

namespace lf = league_files;

class StoreTest : public ::testing::Test {
 protected:
  StoreTest() { reset_globals(); }

  // The console reads `keys`; once they are used up the next key wait ends
  // the operation with InputEnded, leaving the screen as it was then.
  void keys(const std::string& script) { console_init(std::make_unique<ScriptedTerminal>(script)); }

  // Puts teams into the index file and the globals, as start-up would.
  void league(const std::vector<std::string>& teams) {
    lf::write_index("index.sta", teams);
    for (int k = 0; k < kSlots; ++k)
      name_copy(context.team_index[k], static_cast<std::size_t>(k) < teams.size() ? teams[k] : "");
  }

  void current(const std::string& team, const std::string& date) {
    name_copy(context.team_name, team);
    name_copy(context.enter_date, date);
  }

  std::string screen_text(int y, int x, int width) const { return console_screen().text(y, x, width); }
  int attr_at(int x, int y) const { return console_screen().at(x, y).attr; }

  ScratchDir dir_;
};

// A scratch folder on /dev/shm made the working directory while it lives,
// for tests that write thousands of files (the scratch folder of the test
// itself stays the working directory when there is no /dev/shm).
class MemoryDir {
 public:
  MemoryDir() {
    char pattern[] = "/dev/shm/dugout-test-XXXXXX";
    if (::mkdtemp(pattern)) {
      path_ = pattern;
      previous_ = std::filesystem::current_path();
      std::filesystem::current_path(path_);
    }
  }
  ~MemoryDir() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  MemoryDir(const MemoryDir&) = delete;
  MemoryDir& operator=(const MemoryDir&) = delete;

 private:
  std::string path_;
  std::filesystem::path previous_;
};

// The line a fatal file failure ends the program with on standard error.
template <typename Operation>
std::string fatal_message(Operation operation) {
  try {
    operation();
  } catch (const FatalError& error) {
    return failure_line("", error.what());
  }
  return "";
}

}  // namespace store_test

}  // namespace dugout

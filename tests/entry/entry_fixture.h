// A league folder for the entry dialogs: one team, its stored games written
// and read back with the tests' own league file reader, and the dialog run
// in-process on scripted keys.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/fatal.h"
#include "console/console.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "support/league_files.h"
#include "support/scratch_dir.h"

namespace dugout {

namespace entry_test {

inline constexpr std::size_t kRecordBytes = league_files::kRecordSize;

using league_files::player;
using league_files::Record;
using league_files::Row;

// A stored game of `date` with the given players, the rest empty rows.
inline Record game(const std::string& date, const std::vector<Row>& players) {
  return league_files::make_record(date, players);
}

// One team, "TIGERS" in slot 0 with its data file "team00.sta", current with
// the game date 5/7/93 as if the date had just been entered.
class EntryTest : public ::testing::Test {
 protected:
  static constexpr const char* kTeam = "TIGERS";
  static constexpr const char* kDate = "5/7/93";

  void SetUp() override {
    reset_globals();
    league_files::write_index(dir_.file("index.sta"), {kTeam});
    write_file(dir_.file("tempd.sta"), "");
    store({});
    name_copy(context.team_index[0], kTeam);
    name_copy(context.team_name, kTeam);
    name_copy(context.enter_date, kDate);
    flags.flag_old_known = 1;
  }

  void store(const std::vector<Record>& records) { league_files::write_team_file(team_file(), records); }
  std::string team_file() const { return dir_.file("team00.sta"); }
  std::string team_bytes() const { return read_file(team_file()); }
  std::vector<Record> stored() const { return league_files::read_team_file(team_file()); }

  // Runs `operation` on the keys; true when it returned, false when it was
  // still waiting for a key once the keys ran out (the screen then shows
  // what it was waiting on).
  template <typename Operation>
  bool run(Operation operation, const std::string& keys) {
    console_init(std::make_unique<ScriptedTerminal>(keys));
    try {
      operation();
      return true;
    } catch (const InputEnded&) {
      return false;
    }
  }

  // Screen text and attribute, 1-based screen coordinates.
  static std::string text(int x, int y, int width) { return console_screen().text(y, x, width); }
  static int attr(int x, int y) { return console_screen().at(x, y).attr; }
  // True when every cell of the span has the attribute.
  static bool all_attr(int x, int y, int width, int a) {
    for (int col = x; col < x + width; ++col)
      if (attr(col, y) != a) return false;
    return true;
  }

  ScratchDir dir_;
};

}  // namespace entry_test

}  // namespace dugout

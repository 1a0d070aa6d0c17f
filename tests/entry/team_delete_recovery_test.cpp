// A team deletion cut off at each of its steps, then finished by the next
// start. The cut is made by doing the first steps of the deletion by hand,
// exactly as a kill would leave them, and the check is that every team
// ends with its own records in its own new slot.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/fatal.h"
#include "model/globals.h"
#include "model/name_field.h"
#include "store/deletion_journal.h"
#include "store/index.h"
#include "support/league_files.h"
#include "support/scratch_dir.h"

namespace dugout {

namespace {

const std::vector<std::string> kTeams = {"ANTS",  "BEARS", "CUBS",  "DOGS",   "EELS",  "FOXES", "GNATS",
                                         "HAWKS", "IBIS",  "JAYS",  "KOALAS", "LIONS", "MOLES", "NEWTS",
                                         "OWLS",  "PUMAS", "QUAILS", "RAMS",  "SEALS", "TIGERS"};

std::string slot_file(int slot) { return league_files::team_file_name(slot); }

class DeletionRecovery : public ::testing::Test {
 protected:
  void SetUp() override { reset_globals(); }

  void make_league(int n) {
    dir_.empty();
    reset_globals();
    teams_.assign(kTeams.begin(), kTeams.begin() + n);
    league_files::write_index("index.sta", teams_);
    for (int k = 0; k < n; ++k)
      league_files::write_team_file(
          slot_file(k), {league_files::make_record("5/7/93", {league_files::player(teams_[k], "P", {float(k + 1)})}),
                         league_files::make_record("5/8/93", {})});
    load_index();
  }

  std::map<std::string, std::string> folder() const { return dir_.files(); }

  // The folder a finished deletion of `slot` leaves, from the files before it.
  std::map<std::string, std::string> after_deleting(const std::map<std::string, std::string>& before, int slot) {
    std::map<std::string, std::string> files = before;
    const int n = static_cast<int>(teams_.size());
    for (int k = slot; k + 1 < n; ++k) files[slot_file(k)] = before.at(slot_file(k + 1));
    files.erase(slot_file(n - 1));
    std::vector<std::string> left = teams_;
    left.erase(left.begin() + slot);
    files["index.sta"] = league_files::index_bytes(left);
    return files;
  }

  // Each team's records carry its own name: after any cut, a team's name in
  // the index and the player rows in its file must agree.
  void expect_every_team_under_its_own_name() {
    const auto index = league_files::parse_index(read_file("index.sta"));
    for (int k = 0; k < 20 && !index[k].empty(); ++k) {
      const auto records = league_files::read_team_file(slot_file(k));
      ASSERT_EQ(records.size(), 2u) << index[k];
      EXPECT_EQ(records[0].rows[0].name, index[k]);
    }
  }

  ScratchDir dir_;
  std::vector<std::string> teams_;
};

TEST_F(DeletionRecovery, StartFinishesACutAtEveryStep) {
  struct Case {
    int teams;
    int slot;
  };
  for (const Case c : {Case{1, 0}, Case{5, 1}, Case{5, 4}, Case{20, 0}, Case{20, 12}, Case{20, 19}}) {
    const int moves = c.teams - 1 - c.slot;
    // Cut after `done` renames; then after the left-over file went; then
    // after the new index was saved, with only the journal still there.
    for (int done = 0; done <= moves + 2; ++done) {
      SCOPED_TRACE("teams " + std::to_string(c.teams) + ", slot " + std::to_string(c.slot) + ", step " +
                   std::to_string(done));
      make_league(c.teams);
      const auto before = folder();
      start_team_deletion(plan_team_deletion(c.slot));
      ASSERT_TRUE(file_exists("deleting.sta"));
      for (int i = c.slot; i < c.slot + std::min(done, moves); ++i)
        std::filesystem::rename(slot_file(i + 1), slot_file(i));
      if (done > moves) std::filesystem::remove(slot_file(c.teams - 1));
      if (done > moves + 1) {
        std::vector<std::string> left = teams_;
        left.erase(left.begin() + c.slot);
        league_files::write_index("index.sta", left);
      }

      // A new start: the index as the disk holds it, then the recovery.
      reset_globals();
      load_index();
      EXPECT_TRUE(recover_team_deletion());
      EXPECT_EQ(folder(), after_deleting(before, c.slot));
      for (int k = 0; k < 20; ++k)
        EXPECT_EQ(name_text(context.team_index[k]), k + 1 < c.teams ? teams_[k < c.slot ? k : k + 1] : "") << k;
      expect_every_team_under_its_own_name();

      // Finished means finished: a second start finds nothing to do.
      const auto finished = folder();
      EXPECT_FALSE(recover_team_deletion());
      EXPECT_EQ(folder(), finished);
    }
  }
}

TEST_F(DeletionRecovery, NoJournalNothingToDo) {
  make_league(3);
  const auto before = folder();
  EXPECT_FALSE(recover_team_deletion());
  EXPECT_EQ(folder(), before);
}

TEST_F(DeletionRecovery, DamagedJournalStopsWithoutTouchingAFile) {
  make_league(5);
  start_team_deletion(plan_team_deletion(1));
  std::filesystem::rename(slot_file(2), slot_file(1));
  const auto cut = folder();
  const std::string journal = cut.at("deleting.sta");

  std::vector<std::string> damaged;
  for (std::size_t length = 0; length < journal.size(); ++length) damaged.push_back(journal.substr(0, length));
  for (std::size_t at = 0; at < journal.size(); ++at) {
    std::string flipped = journal;
    flipped[at] = static_cast<char>(flipped[at] ^ 0x20);
    damaged.push_back(flipped);
  }
  damaged.push_back(journal + "x");

  for (const std::string& bytes : damaged) {
    write_file("deleting.sta", bytes);
    reset_globals();
    load_index();
    EXPECT_THROW(recover_team_deletion(), FatalError) << bytes.size();
    EXPECT_EQ(folder()["deleting.sta"], bytes);
    auto rest = folder();
    rest["deleting.sta"] = journal;
    EXPECT_EQ(rest, cut);
  }
}

// A journal that is no plain file is never waited on or read: a named pipe
// would hold the start up for a writer that never comes.
TEST_F(DeletionRecovery, AJournalThatIsNoFileStopsWithoutWaiting) {
  make_league(5);
  const auto before = folder();
  for (const char* kind : {"pipe", "folder"}) {
    ASSERT_EQ(kind == std::string("pipe") ? ::mkfifo("deleting.sta", 0600) : ::mkdir("deleting.sta", 0700), 0);
    reset_globals();
    load_index();
    try {
      recover_team_deletion();
      ADD_FAILURE() << kind << ": taken for a journal";
    } catch (const FatalError& error) {
      EXPECT_STREQ(error.what(), "Can't read deletion journal.") << kind;
    }
    ASSERT_EQ(::remove("deleting.sta"), 0);
    EXPECT_EQ(folder(), before) << kind;
  }
}

TEST_F(DeletionRecovery, JournalOfAnotherIndexStopsWithoutTouchingAFile) {
  make_league(5);
  start_team_deletion(plan_team_deletion(1));
  // Neither the index before the deletion nor the one after it.
  league_files::write_index("index.sta", {"ANTS", "BEARS", "CUBS", "DOGS", "EELS", "FOXES"});
  const auto before = folder();
  reset_globals();
  load_index();
  EXPECT_THROW(recover_team_deletion(), FatalError);
  EXPECT_EQ(folder(), before);
}

TEST_F(DeletionRecovery, StartMakesMissingFilesOfLaterTeamsOnly) {
  make_league(5);
  std::filesystem::remove(slot_file(0));
  std::filesystem::remove(slot_file(1));
  std::filesystem::remove(slot_file(3));
  start_team_deletion(plan_team_deletion(1));
  // Slot 0 stays as it is and the deleted team's own file is not needed;
  // slot 3 must exist for the moves to show how far they got.
  EXPECT_FALSE(file_exists(slot_file(0)));
  EXPECT_FALSE(file_exists(slot_file(1)));
  ASSERT_TRUE(file_exists(slot_file(3)));
  EXPECT_EQ(read_file(slot_file(3)), "");
}

TEST_F(DeletionRecovery, SlotNotInUseChangesNothing) {
  make_league(3);
  const auto before = folder();
  for (int slot : {-1, 3, 19}) remove_team_slot(slot);
  EXPECT_EQ(folder(), before);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(name_text(context.team_index[k]), teams_[k]);
}

}  // namespace

}  // namespace dugout

// Team deletion over an index the program did not write: free slots in the
// middle, a team after them, the same name twice. The dialogs cannot reach
// a team past the first free slot, but its file is still its data: no
// deletion may take it away or give it to another team.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "model/globals.h"
#include "model/name_field.h"
#include "store/deletion_journal.h"
#include "store/index.h"
#include "support/league_files.h"
#include "support/scratch_dir.h"

namespace dugout {

namespace {

std::string slot_file(int slot) { return league_files::team_file_name(slot); }

struct GapCase {
  const char* what;
  std::vector<std::string> index;  // slot by slot, "" for a free slot
  int deleted;
  std::vector<std::string> index_after;
  // Slot of each old slot's records afterwards (-1: gone with the deleted team).
  std::vector<int> files_after;
};

const GapCase kCases[] = {
    {"a team in the last slot past a gap",
     {"ANTS", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "TAIL"},
     0,
     {"", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "", "TAIL"},
     {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 19}},
    {"a team past a gap in the middle",
     {"ANTS", "BEARS", "", "CUBS"},
     0,
     {"BEARS", "", "", "CUBS"},
     {-1, 0, -1, 3}},
    {"the same name twice",
     {"ANTS", "BEARS", "ANTS"},
     0,
     {"BEARS", "ANTS", ""},
     {-1, 0, 1}},
};

void PrintTo(const GapCase& c, std::ostream* out) { *out << c.what; }

class TeamDeleteGap : public ::testing::TestWithParam<GapCase> {};

TEST_P(TeamDeleteGap, EveryOtherTeamKeepsItsRecords) {
  const GapCase& c = GetParam();
  ScratchDir dir;
  reset_globals();
  std::vector<std::string> index = c.index;
  index.resize(league_files::kTeamSlots);
  league_files::write_index("index.sta", index);
  std::vector<std::string> bytes(league_files::kTeamSlots);
  for (int k = 0; k < league_files::kTeamSlots; ++k) {
    if (index[k].empty()) continue;
    league_files::write_team_file(
        slot_file(k), {league_files::make_record("5/1/93", {league_files::player("SLOT" + std::to_string(k), "SS")})});
    bytes[k] = read_file(slot_file(k));
  }
  load_index();

  remove_team_slot(c.deleted);

  std::vector<std::string> after = c.index_after;
  after.resize(league_files::kTeamSlots);
  EXPECT_EQ(league_files::parse_index(read_file("index.sta")), after) << c.what;
  for (int k = 0; k < league_files::kTeamSlots; ++k) EXPECT_EQ(name_text(context.team_index[k]), after[k]) << c.what;
  for (std::size_t old_slot = 0; old_slot < c.files_after.size(); ++old_slot) {
    const int now = c.files_after[old_slot];
    if (now < 0) continue;
    ASSERT_TRUE(file_exists(slot_file(now))) << c.what << ": records of slot " << old_slot;
    EXPECT_EQ(read_file(slot_file(now)), bytes[old_slot]) << c.what << ": records of slot " << old_slot;
  }
  EXPECT_FALSE(file_exists(kDeletionJournal)) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Indexes, TeamDeleteGap, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<GapCase>& param_info) {
                           std::string test_name = param_info.param.what;
                           for (char& ch : test_name)
                             if (ch == ' ') ch = '_';
                           return test_name;
                         });

}  // namespace

}  // namespace dugout

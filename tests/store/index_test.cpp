/*
 * Saves and loads the team index through the global context.team_index, with index.sta in the
 * working folder as the only link between the two. The tests build or read the file's bytes
 * themselves, and call reset_globals before a load so that a name found afterwards can only have
 * come from the file. Failing saves are checked for their message and for an old index left as it
 * was.
 */
#include "store/index.h"
#include "store/index_write.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "support/child_process.h"
#include "store_fixture.h"

namespace dugout {

namespace store_test {
namespace {

using IndexTest = StoreTest;

TEST_F(IndexTest, RoundTripKeepsEveryByteOfTheSlots) {
  name_copy(context.team_index[0], "CUBS");
  name_copy(context.team_index[1], "SOX");
  // "SOX" and its NUL take 4 bytes, so these 11 fill the 15-byte slot exactly without reaching
  // slot 2.
  std::memcpy(context.team_index[1] + 4, "TAIL OF OLD", 11);  // bytes after the NUL, as memory holds them
  save_index();
  const std::string bytes = read_file("index.sta");
  ASSERT_EQ(bytes.size(), 300u);
  EXPECT_EQ(bytes.substr(0, 15), lf::name_field("CUBS"));
  EXPECT_EQ(bytes.substr(15, 15), lf::name_field("SOX", "TAIL OF OLD"));
  // The two names take 2 * 15 = 30 bytes of the 300, and the other 18 slots are written as zeros.
  EXPECT_EQ(bytes.substr(30), std::string(270, '\0'));

  reset_globals();
  load_index();
  EXPECT_EQ(name_text(context.team_index[0]), "CUBS");
  EXPECT_EQ(name_text(context.team_index[1]), "SOX");
  // name_text stops at the NUL, so only a compare of all 15 bytes shows that the old tail came
  // back too.
  EXPECT_EQ(std::memcmp(context.team_index[1], bytes.data() + 15, 15), 0);
  for (int k = 2; k < kSlots; ++k) EXPECT_EQ(name_text(context.team_index[k]), "") << k;
  EXPECT_FALSE(file_exists("index.sta.tmp"));
}

TEST_F(IndexTest, FileLengthsFillOnlyTheSlotsTheyReach) {
  const std::string full = lf::index_bytes({"A1", "B2", "CCCCCCCCC", "D4"});
  struct Case {
    std::string bytes;
    std::vector<std::string> slots;  // the first slots' texts afterwards; "KEEP" was in slot 5
  };
  // A file of 37 bytes holds two slots and 7 bytes of the third, so nine Cs come back as seven.
  // Slot 5 starts at byte 75, which the short files never reach, so "KEEP" survives there, while a
  // full file clears it. Bytes after the last slot are ignored.
  const Case cases[] = {
      {"", {"", "", "", "", "", "KEEP"}},
      {full.substr(0, 30), {"A1", "B2", "", "", "", "KEEP"}},
      {full.substr(0, 37), {"A1", "B2", "CCCCCCC", "", "", "KEEP"}},
      {full, {"A1", "B2", "CCCCCCCCC", "D4", "", ""}},
      {full + lf::name_field("EXTRA") + "more", {"A1", "B2", "CCCCCCCCC", "D4", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("length " + std::to_string(c.bytes.size()));
    reset_globals();
    name_copy(context.team_index[5], "KEEP");
    write_file("index.sta", c.bytes);
    load_index();
    for (std::size_t k = 0; k < c.slots.size(); ++k) EXPECT_EQ(name_text(context.team_index[k]), c.slots[k]) << k;
    for (int k = 6; k < kSlots; ++k) EXPECT_EQ(name_text(context.team_index[k]), "") << k;
  }
}

TEST_F(IndexTest, EveryCutLengthLeavesOnlyWholeOrPartialNames) {
  const std::string full = lf::index_bytes({"ABCDEFGHI", "SOX", "CUBS"});
  for (std::size_t length = 0; length <= full.size(); ++length) {
    reset_globals();
    write_file("index.sta", full.substr(0, length));
    load_index();
    // The tests' own parser gives the expected names, so the loader is not checked against itself.
    const auto expected = lf::parse_index(full.substr(0, length));
    for (int k = 0; k < kSlots; ++k) ASSERT_EQ(name_text(context.team_index[k]), expected[k]) << length << " " << k;
  }
}

TEST_F(IndexTest, MissingIndexEndsTheProgram) {
  EXPECT_EQ(fatal_message([] { load_index(); }), "Can't open index file for read.\n");
}

TEST_F(IndexTest, IndexThatCannotBeWrittenStaysWhole) {
  league({"CUBS", "SOX"});
  const std::string old_bytes = read_file("index.sta");
  name_copy(context.team_index[2], "BEARS");
  // The index needs 300 bytes, so a limit of 100 lets the file be opened but makes the write fail.
  EXPECT_EQ(run_with_file_limit(100, "Can't write index file.\n", [] { save_index(); }), 1);
  EXPECT_EQ(read_file("index.sta"), old_bytes);
  EXPECT_FALSE(file_exists("index.sta.tmp"));

  // A folder under the temporary name makes the open itself fail, which has a message of its own.
  ASSERT_EQ(::mkdir("index.sta.tmp", 0700), 0);
  EXPECT_EQ(fatal_message([] { save_index(); }), "Can't open index file for write.\n");
  EXPECT_EQ(read_file("index.sta"), old_bytes);
}

TEST_F(IndexTest, SlotLookupIsByTheStoredName) {
  league({"CUBS", "SOX", "BEARS"});
  EXPECT_EQ(team_slot("CUBS"), 0);
  EXPECT_EQ(team_slot("BEARS"), 2);
  // The lookup tells capitals from small letters, and -1 stands for no such team.
  EXPECT_EQ(team_slot("bears"), -1);
  EXPECT_EQ(team_slot("NOBODY"), -1);
}

}  // namespace
}  // namespace store_test

}  // namespace dugout

// The snapshot file through load_data and save_data, on files built byte by
// byte by the tests' own writer.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "console/console.h"
#include "dialogs/idioms.h"
#include "dialogs/page_loads.h"
#include "store/atomic_file.h"
#include "store/record.h"
#include "store/snapshot.h"
#include "store_fixture.h"

namespace dugout {

namespace store_test {
namespace {

// Starts each test with SOX as the current team and 5/7/93 as the date. SOX is in slot 0 of the
// index, which is why its games are in team00.sta. A test writes that file, calls load_data to
// fill current_page and the working copy tempd.sta, changes the page and calls save_data, then
// reads the team file back with the tests' own reader.
class SnapshotTest : public StoreTest {
 protected:
  SnapshotTest() {
    league({"SOX"});
    current("SOX", "5/7/93");
  }

  void team_file(const std::vector<lf::Record>& records) { lf::write_team_file("team00.sta", records); }
  std::string team_bytes() const { return read_file("team00.sta"); }
  std::vector<lf::Record> team_records() const { return lf::read_team_file("team00.sta"); }

  // The page as the tests' own record type, dated `date`.
  static lf::Record page_record(const std::string& date) {
    lf::Record record;
    record.date = date;
    for (int r = 0; r < kRows; ++r) {
      record.rows[r].name = std::string(name_text(current_page.name[r]));
      record.rows[r].position = std::string(name_text(current_page.position[r]));
      // The indexes change places here: the page keeps a column for each statistic, a record keeps
      // a row for each player.
      for (int c = 0; c < kStats; ++c) record.rows[r].stats[c] = current_page.data[c][r];
    }
    return record;
  }

  // Sets column 0 only; whatever the row holds in its other 15 columns stays.
  static void put_player(int r, const char* who, const char* pos, float hits) {
    name_copy(current_page.name[r], who);
    name_copy(current_page.position[r], pos);
    current_page.data[0][r] = hits;
  }
};

// The row gets two numbers, hits in column 0 and 4 in column 1.
lf::Record game(const std::string& date, const std::string& who, float hits) {
  return lf::make_record(date, {lf::player(who, "SS", {hits, 4})});
}

void expect_empty_page() {
  for (int r = 0; r < kRows; ++r) {
    EXPECT_EQ(name_text(current_page.name[r]), "*") << "row " << r;
    EXPECT_EQ(name_text(current_page.position[r]), "*") << "row " << r;
    // Comparing bits demands plus zero; minus zero would pass an ordinary compare with 0.
    for (int c = 0; c < kStats; ++c) EXPECT_EQ(lf::float_bits(current_page.data[c][r]), 0u) << "row " << r << " col " << c;
  }
}

TEST_F(SnapshotTest, EmptyFileGivesEmptyPageAndOneRecordAfterSave) {
  team_file({});
  // Set beforehand so that the 0 found after the load proves that load_data cleared it.
  flags.flag_old_known = 1;
  load_data();
  expect_empty_page();
  EXPECT_EQ(flags.flag_old_data, 0);
  EXPECT_EQ(flags.flag_old_known, 0);
  // An empty team file is valid and gives an empty working copy, unlike a missing one, which ends
  // the program.
  EXPECT_EQ(read_file("tempd.sta"), "");

  put_player(0, "BOB", "SS", 2);
  save_data();
  ASSERT_EQ(team_bytes().size(), 4715u);
  const auto records = team_records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0].date, "5/7/93");
  EXPECT_TRUE(lf::same_record(records[0], lf::make_record("5/7/93", {lf::player("BOB", "SS", {2})})));
}

TEST_F(SnapshotTest, ClearDataMakesFiftyEmptyRows) {
  for (int r = 0; r < kRows; ++r) put_player(r, "X", "P", 1);
  // put_player reaches only column 0, so this marks the last column of the last row to show that
  // the clearing goes to the end.
  current_page.data[15][49] = 3;
  clear_data(current_page);
  expect_empty_page();
}

TEST_F(SnapshotTest, DateInTheMiddleLoadsAndIsReplacedInPlace) {
  const std::vector<lf::Record> before = {game("5/1/93", "ANN", 1), game("5/7/93", "BOB", 2),
                                          game("5/9/93", "CAL", 3)};
  team_file(before);
  const std::string old_bytes = team_bytes();
  load_data();
  EXPECT_EQ(flags.flag_old_data, 1);
  EXPECT_TRUE(lf::same_record(page_record("5/7/93"), before[1]));
  // The working copy is the team file byte for byte, not a rewritten form of its records.
  EXPECT_EQ(read_file("tempd.sta"), old_bytes);

  put_player(1, "DAN", "C", 4);
  save_data();
  const std::string new_bytes = team_bytes();
  ASSERT_EQ(new_bytes.size(), old_bytes.size());
  // The record of 5/7/93 is the second of three, so bytes 4715 to 9429 may change and the records
  // on either side must stay identical.
  EXPECT_EQ(new_bytes.substr(0, 4715), old_bytes.substr(0, 4715));
  EXPECT_EQ(new_bytes.substr(2 * 4715), old_bytes.substr(2 * 4715));
  lf::Record expected = before[1];
  expected.rows[1] = lf::player("DAN", "C", {4});
  EXPECT_TRUE(lf::same_record(team_records()[1], expected));
}

// Dates need not be unique. The load keeps the last match, and the save writes the page over every
// match, so ANN's record is replaced by CAL's page while the game of 6/1/93 between them stays.
TEST_F(SnapshotTest, TwoRecordsOfOneDateTakeTheLaterAndBothGetThePage) {
  const std::vector<lf::Record> before = {game("5/7/93", "ANN", 1), game("6/1/93", "BOB", 2),
                                          game("5/7/93", "CAL", 3)};
  team_file(before);
  load_data();
  EXPECT_EQ(flags.flag_old_data, 1);
  EXPECT_TRUE(lf::same_record(page_record("5/7/93"), before[2]));

  put_player(0, "CAL", "SS", 9);
  save_data();
  const auto after = team_records();
  ASSERT_EQ(after.size(), 3u);
  const lf::Record page = page_record("5/7/93");
  EXPECT_TRUE(lf::same_record(after[0], page));
  EXPECT_TRUE(lf::same_record(after[1], before[1]));
  EXPECT_TRUE(lf::same_record(after[2], page));
}

TEST_F(SnapshotTest, DateWithoutRecordIsAppendedAfterTheOthers) {
  // Dates are compared as text, so 05/07/93 does not match 5/7/93 and the save adds a third record
  // instead of replacing the second.
  const std::vector<lf::Record> before = {game("5/1/93", "ANN", 1), game("05/07/93", "BOB", 2)};
  team_file(before);
  const std::string old_bytes = team_bytes();
  flags.flag_old_known = 1;
  load_data();
  expect_empty_page();
  EXPECT_EQ(flags.flag_old_data, 0);
  EXPECT_EQ(flags.flag_old_known, 0) << "05/07/93 and 5/7/93 are different dates";

  put_player(0, "EVE", "2B", 1);
  save_data();
  const std::string new_bytes = team_bytes();
  ASSERT_EQ(new_bytes.size(), 3 * 4715u);
  EXPECT_EQ(new_bytes.substr(0, 2 * 4715), old_bytes);
  EXPECT_TRUE(lf::same_record(team_records()[2], page_record("5/7/93")));
}

// Text fields may carry old bytes after their NUL. They must not affect the date match or the
// names read, and since a save copies each text only up to its NUL, they are still there
// afterwards.
TEST_F(SnapshotTest, JunkAfterTheNulsIsIgnoredAndKept) {
  lf::Record record = lf::make_record("5/7/93", {lf::player("BOB", "SS", {1, 3}), lf::player("AL", "P")});
  record.date_junk = "JUNKJUNK";
  record.rows[0].name_junk = "SMITHERS";
  record.rows[0].position_junk = "XYZXYZXYZ";
  record.rows[1].name_junk = "Q";
  record.rows[30].name_junk = "OLD NAME";
  team_file({record});
  const std::string old_bytes = team_bytes();
  ASSERT_NE(old_bytes.find("SMITHERS"), std::string::npos);

  load_data();
  EXPECT_EQ(flags.flag_old_data, 1) << "the date matches by its text";
  EXPECT_EQ(name_text(current_page.name[0]), "BOB");
  EXPECT_EQ(name_text(current_page.position[0]), "SS");
  EXPECT_EQ(name_text(current_page.name[1]), "AL");
  EXPECT_EQ(name_text(current_page.name[30]), "*");
  save_data();
  EXPECT_EQ(team_bytes(), old_bytes) << "an unchanged page writes the record back byte for byte";
}

TEST_F(SnapshotTest, NameFieldWithoutNulIsReadAsFourteenBytes) {
  std::string bytes = lf::encode_record(lf::make_record("5/7/93", {lf::player("BOB", "SS")}));
  // The name follows the 15-byte date, so it starts at offset 15, and filling exactly 15 bytes
  // leaves the position field alone.
  std::memset(&bytes[15], 'A', 15);  // row 0's name field, no NUL at all
  write_file("team00.sta", bytes);
  load_data();
  EXPECT_EQ(name_text(current_page.name[0]), "AAAAAAAAAAAAAA");
  // The page's own last byte is always the NUL, so a field without one gives 14 characters and
  // cannot run on into the next field.
  EXPECT_EQ(current_page.name[0][14], '\0');
  EXPECT_EQ(name_text(current_page.position[0]), "SS");
}

// The values must be moved as bits: a NaN is unequal to itself, and arithmetic on a signalling NaN
// may turn it into a quiet one.
TEST_F(SnapshotTest, ValuesMoveBitForBit) {
  const std::vector<std::uint32_t> patterns = {
      0x7FC00001u,  // quiet NaN with a payload
      0x7F800001u,  // signalling NaN
      0xFFC12345u,  // negative NaN with a payload
      0x80000000u,  // minus zero
      0x00000001u,  // smallest subnormal
      0x7F800000u,  // infinity
      0xFF7FFFFFu,  // lowest finite
      0x3DFBE76Du,  // 0.123
  };
  lf::Record record = lf::make_record("5/7/93", {lf::player("BOB", "SS")});
  // Eight patterns over 16 columns, so each is used twice; column 8 holds the same as column 0.
  for (std::size_t c = 0; c < 16; ++c) record.rows[0].stats[c] = lf::float_from_bits(patterns[c % patterns.size()]);
  record.rows[49].stats[15] = lf::float_from_bits(0x7FA00000u);
  team_file({record});

  load_data();
  for (int c = 0; c < kStats; ++c) EXPECT_EQ(lf::float_bits(current_page.data[c][0]), patterns[c % patterns.size()]) << c;
  EXPECT_EQ(lf::float_bits(current_page.data[15][49]), 0x7FA00000u);

  // Into a new record of another date, from the page.
  name_copy(context.enter_date, "6/1/93");
  // The team file has no record of 6/1/93, so this load empties the page and the save below
  // appends a second record.
  load_data();
  // Shifted by 3 so that the new row differs from the stored one: column 0 gets pattern 3, minus
  // zero, where the first record has pattern 0.
  for (int c = 0; c < kStats; ++c) current_page.data[c][2] = lf::float_from_bits(patterns[(c + 3) % patterns.size()]);
  name_copy(current_page.name[2], "NAN");
  save_data();
  const auto after = team_records();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_TRUE(lf::same_record(after[0], record));
  for (int c = 0; c < kStats; ++c)
    EXPECT_EQ(lf::float_bits(after[1].rows[2].stats[c]), patterns[(c + 3) % patterns.size()]) << c;
}

TEST_F(SnapshotTest, ShortWorkingCopyNeverBecomesTheTeamFile) {
  team_file({game("5/1/93", "ANN", 1), game("5/7/93", "BOB", 2), game("5/9/93", "CAL", 3)});
  const std::string old_bytes = team_bytes();
  struct Case {
    const char* what;
    std::size_t kept;
  };
  // With one record missing, 9430 bytes remain, a whole number of records, so a test for a partial
  // record alone would not notice the loss.
  for (const Case& cut : {Case{"one record missing", 2 * 4715}, Case{"cut inside a record", 2 * 4715 + 100},
                          Case{"empty", 0}}) {
    // Each load makes the working copy anew, so every cut starts from all three records.
    load_data();
    write_file("tempd.sta", read_file("tempd.sta").substr(0, cut.kept));
    EXPECT_EQ(fatal_message([] { save_data(); }), "Can't save data file: tempd file is damaged.\n") << cut.what;
    EXPECT_EQ(team_bytes(), old_bytes) << cut.what;
    EXPECT_FALSE(file_exists("team00.sta.tmp")) << cut.what;
  }
}

TEST_F(SnapshotTest, SaveNeverLeavesFewerRecordsThanTheTeamFileHas) {
  team_file({game("5/1/93", "ANN", 1), game("5/7/93", "BOB", 2)});
  load_data();
  // The team file grows after the load, so the working copy has two records against three. The
  // page replaces the record of 5/7/93 and adds none, so a save would drop the game of 6/1/93 and
  // must be refused.
  lf::append_records("team00.sta", {game("6/1/93", "CAL", 3)});
  const std::string grown = team_bytes();
  EXPECT_EQ(fatal_message([] { save_data(); }), "Can't save data file: it would lose games.\n");
  EXPECT_EQ(team_bytes(), grown);
}

TEST_F(SnapshotTest, OpenFailuresEndWithTheirMessages) {
  team_file({game("5/1/93", "ANN", 1)});
  EXPECT_EQ(fatal_message([] {
              name_copy(context.team_index[0], "SOX");
              std::remove("team00.sta");
              load_data();
            }),
            "Can't open data file for read.\n");

  team_file({game("5/1/93", "ANN", 1)});
  // A folder under the temporary name stops the new file from being opened, which works even when
  // the tests run as root.
  ASSERT_EQ(::mkdir("tempd.sta.tmp", 0700), 0);
  EXPECT_EQ(fatal_message([] { load_data(); }), "Can't open tempd file for write.\n");
  ::rmdir("tempd.sta.tmp");

  // A good working copy is needed first, so that the save gets as far as opening its output and
  // fails there.
  load_data();
  ASSERT_EQ(::mkdir("team00.sta.tmp", 0700), 0);
  const std::string old_bytes = team_bytes();
  EXPECT_EQ(fatal_message([] { save_data(); }), "Can't open data file for write.\n");
  EXPECT_EQ(team_bytes(), old_bytes);
  ::rmdir("team00.sta.tmp");

  // With the blocking folder gone, the missing working copy is the only cause left for the
  // failure.
  std::remove("tempd.sta");
  EXPECT_EQ(fatal_message([] { save_data(); }), "Can't open tempd file for read.\n");
  EXPECT_EQ(team_bytes(), old_bytes);
}

TEST_F(SnapshotTest, SavedFileKeepsItsPermissionsAndAReadOnlyOneStays) {
  team_file({game("5/7/93", "BOB", 2)});
  ASSERT_EQ(::chmod("team00.sta", 0640), 0);
  load_data();
  save_data();
  struct stat info;
  ASSERT_EQ(::stat("team00.sta", &info), 0);
  // The mask drops the file type from st_mode and keeps the permission bits.
  EXPECT_EQ(info.st_mode & 07777, 0640u);

  // The folder is open to all and the working copy readable, so a new file could be made and put
  // in place. Only the team file's own read-only mode is left to refuse the save, and it must be
  // tried as an ordinary user because root is not bound by it.
  ASSERT_EQ(::chmod(".", 0777), 0);
  ASSERT_EQ(::chmod("team00.sta", 0444), 0);
  ASSERT_EQ(::chmod("tempd.sta", 0666), 0);
  const std::string old_bytes = team_bytes();
  EXPECT_EQ(run_as_ordinary_user("Can't open data file for write.\n", [] { save_data(); }), 1);
  EXPECT_EQ(team_bytes(), old_bytes);
  EXPECT_FALSE(file_exists("team00.sta.tmp"));
}

// The file cut at every length: only whole records are games, the working
// copy holds exactly them, the stray bytes are kept in team00.bad, and the
// save that follows writes whole records only.
TEST_F(SnapshotTest, EveryCutLengthLoadsOnlyWholeRecords) {
  // Thousands of saves: on a memory file system, and without the flush to
  // disk, which the crash tests cover.
  MemoryDir memory;
  // The fixture's league was made before the memory folder, so the index is written again for this
  // one.
  league({"SOX"});
  const bool flushing = set_flush_to_disk(false);
  const std::string earlier = lf::encode_record(game("5/1/93", "ANN", 1));
  const std::string last = lf::encode_record(game("5/7/93", "BOB", 2));
  for (std::size_t length = 0; length <= last.size(); ++length) {
    SCOPED_TRACE("length " + std::to_string(length));
    const std::string cut = earlier + last.substr(0, length);
    const bool whole = length == last.size();
    write_file("team00.sta", cut);
    // Stray bytes are added to the end of this file, so what the previous length left would spoil
    // the compare below.
    std::remove("team00.bad");
    // The key answers the notice that a damaged end brings up.
    keys("k");
    load_data();
    ASSERT_EQ(read_file("tempd.sta"), whole ? cut : earlier);
    ASSERT_EQ(flags.flag_old_data, whole ? 1 : 0);
    // At length 0 the file ends after the first record and at full length after the second, so
    // neither has stray bytes.
    if (length == 0 || whole) {
      ASSERT_FALSE(file_exists("team00.bad"));
    } else {
      ASSERT_EQ(read_file("team00.bad"), last.substr(0, length));
    }
    save_data();
    const std::string saved = team_bytes();
    // Two records come out for every length: a cut game is appended anew from the empty page, and
    // a whole one is replaced in place.
    ASSERT_EQ(saved.size(), 2 * 4715u);
    ASSERT_EQ(saved.substr(0, 4715), earlier);
  }
  set_flush_to_disk(flushing);
}

TEST_F(SnapshotTest, DamagedEndIsToldOnScreenAndKeptOnce) {
  const std::string whole = lf::encode_records({game("5/1/93", "ANN", 1)});
  write_file("team00.sta", whole + whole.substr(0, 1234));
  // With no key to read, the wait at the notice throws InputEnded, which leaves the notice on the
  // screen to be checked.
  keys("");
  EXPECT_THROW(load_data(), InputEnded);
  EXPECT_EQ(screen_text(10, 11, 60), " team00.sta Ends In 1234 Bytes That Are Not A Whole Game.   ");
  EXPECT_EQ(screen_text(11, 11, 60), " Those Bytes Are Kept In team00.bad. (Hit Any Key)          ");
  EXPECT_EQ(attr_at(11, 10), 0x4F);
  EXPECT_EQ(attr_at(69, 11), 0x4F);

  keys("k");
  clear_scr();
  textattr(kMenuAttr);
  window(24, 8, 54, 17);
  cputs("|        Update Menu          |");
  gotoxy(18, 9);
  // Taken before the load, with a window and a cursor of its own, so that anything the notice
  // fails to put back shows up.
  const Screen menu = console_screen();
  load_data();  // the same damage met again is not kept twice
  EXPECT_EQ(read_file("team00.bad"), whole.substr(0, 1234));
  for (int y = 1; y <= kScreenRows; ++y)
    EXPECT_EQ(screen_text(y, 1, kScreenColumns), menu.text(y)) << "what the notice covered comes back, row " << y;
  // The cursor was put at column 18, row 9 of a window starting at 24, 8. Counting from 1, that is
  // 24 + 17 = 41 and 8 + 8 = 16 on the screen.
  EXPECT_EQ(console_cursor_x(), 24 + 17);
  EXPECT_EQ(console_cursor_y(), 8 + 8);
  save_data();
  // The whole game of 5/1/93 and the appended page make two records; the 1234 stray bytes are no
  // longer in the team file.
  EXPECT_EQ(team_bytes().size(), 2 * 4715u);
  EXPECT_EQ(read_file("team00.bad"), whole.substr(0, 1234));

  // Later damage goes after the earlier one: nothing kept is lost.
  write_file("team00.sta", team_bytes() + "TAIL");
  keys("k");
  load_data();
  EXPECT_EQ(read_file("team00.bad"), whole.substr(0, 1234) + "TAIL");
}

TEST_F(SnapshotTest, WithoutTeamOrDateLoadAsksAndMayReturnQuietly) {
  team_file({game("5/7/93", "BOB", 2)});
  name_copy(context.team_name, "");
  name_copy(context.enter_date, "");
  // A marker text: if the load gave up only after starting its copy, this would be gone.
  write_file("tempd.sta", "untouched");
  flags.flag_old_data = 1;
  // Answers the questions for the date and the team in turn; the n after the unknown team declines
  // it, and the load returns without a team.
  keys("5\n7\n93\nnewbie\nn\n");
  load_data();
  EXPECT_EQ(flags.flag_old_data, 0);
  EXPECT_EQ(name_text(context.team_name), "");
  EXPECT_EQ(read_file("tempd.sta"), "untouched");

  // The small letters still find SOX here, although team_slot itself tells capitals from small
  // letters.
  keys("5\n7\n93\nsox\n");
  name_copy(context.enter_date, "");
  load_data();
  EXPECT_EQ(flags.flag_old_data, 1);
  EXPECT_EQ(name_text(current_page.name[0]), "BOB");
}

}  // namespace
}  // namespace store_test

}  // namespace dugout

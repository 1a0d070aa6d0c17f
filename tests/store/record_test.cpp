// The record layout byte by byte: the tests' own writer and the store's
// codec against offsets and bytes written out here.
#include "store/record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "store_fixture.h"

namespace dugout {

namespace store_test {
namespace {

// A record is a 15-byte date and 50 rows of 94 bytes, each a 15-byte name, a 15-byte position and
// 16 floats of 4 bytes: 15 + 50 * 94 = 4715. Row 1's first float is therefore at 45 + 94 = 139,
// and its column 15 is 60 bytes further on, at 199.
TEST(RecordLayout, FieldsLieAtTheirOffsets) {
  lf::Record record = lf::make_record("5/7/93", {lf::player("BOB", "SS"), lf::player("AL", "P")});
  record.rows[1].stats[0] = 1.0f;
  record.rows[1].stats[15] = -2.5f;
  record.rows[49].stats[12] = 3.0f;
  const std::string bytes = lf::encode_record(record);
  ASSERT_EQ(bytes.size(), 4715u);
  EXPECT_EQ(bytes.substr(0, 15), std::string("5/7/93\0\0\0\0\0\0\0\0\0", 15));
  EXPECT_EQ(bytes.substr(15, 15), std::string("BOB\0\0\0\0\0\0\0\0\0\0\0\0", 15));
  EXPECT_EQ(bytes.substr(30, 15), std::string("SS\0\0\0\0\0\0\0\0\0\0\0\0\0", 15));
  EXPECT_EQ(bytes.substr(109, 3), std::string("AL\0", 3));   // row 1 name at 15 + 94
  EXPECT_EQ(bytes.substr(124, 2), std::string("P\0", 2));    // row 1 position at 30 + 94
  EXPECT_EQ(bytes.substr(139, 4), std::string("\x00\x00\x80\x3f", 4));  // row 1 column 0: 1.0
  EXPECT_EQ(bytes.substr(199, 4), std::string("\x00\x00\x20\xc0", 4));  // row 1 column 15: -2.5
  // A row without a player still holds "*" as its name, even when one of its numbers is set.
  EXPECT_EQ(bytes.substr(15 + 94 * 49, 2), std::string("*\0", 2));
  EXPECT_EQ(bytes.substr(45 + 94 * 49 + 48, 4), std::string("\x00\x00\x40\x40", 4));  // row 49 column 12: 3.0
}

TEST(RecordCodec, LittleEndianWhateverTheHost) {
  const unsigned char one[4] = {0x00, 0x00, 0x80, 0x3F};
  EXPECT_EQ(get_f32_le(one), 1.0f);
  const unsigned char pattern[4] = {0x01, 0x02, 0x03, 0x04};
  EXPECT_EQ(get_u32_le(pattern), 0x04030201u);
  unsigned char out[4];
  put_f32_le(out, -2.5f);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 4), std::string("\x00\x00\x20\xc0", 4));
  put_f32_le(out, lf::float_from_bits(0x7F800001u));  // a signalling NaN keeps its bits
  // A NaN never equals itself, so the bits are compared instead of the float.
  EXPECT_EQ(get_u32_le(out), 0x7F800001u);
}

TEST(RecordCodec, PageIntoARecordKeepsItsDateAndTheBytesAfterEachText) {
  reset_globals();
  // The whole page is copied into the record, so the rows without a player need their "*" first.
  for (int r = 0; r < kRows; ++r) {
    name_copy(current_page.name[r], "*");
    name_copy(current_page.position[r], "*");
  }
  name_copy(current_page.name[0], "AL");
  name_copy(current_page.position[0], "C");
  // The page is indexed by column first and row second, the other way round from a record's rows.
  current_page.data[0][0] = 2.0f;
  lf::Record stored = lf::make_record("5/7/93", {lf::player("BOBBY", "SS")});
  stored.date_junk = "OLD";
  const std::string bytes = lf::encode_record(stored);
  RecordBytes record;
  std::memcpy(record.data(), bytes.data(), record.size());
  page_to_record(current_page, record);
  const std::string after(reinterpret_cast<const char*>(record.data()), record.size());
  EXPECT_EQ(after.substr(0, 15), bytes.substr(0, 15)) << "the date and its leftover bytes stay";
  // Copying "AL" writes three bytes, A, L and the NUL, over BOBBY, so the B and Y at offsets 3 and
  // 4 remain.
  EXPECT_EQ(after.substr(15, 15), std::string("AL\0BY\0\0\0\0\0\0\0\0\0\0", 15)) << "a C string copy over BOBBY";
  EXPECT_EQ(after.substr(30, 3), std::string("C\0\0", 3));
  // 2.0 has the bits 0x40000000, so its lowest byte comes first and 0x40 last.
  EXPECT_EQ(after.substr(45, 4), std::string("\x00\x00\x00\x40", 4));
}

}  // namespace
}  // namespace store_test

}  // namespace dugout

/*
 * Checks the fixed-size name fields: reading, comparing and copying stop at the NUL, so bytes
 * after it may be anything, and upper-casing leaves bytes past ASCII alone.
 */
#include "model/name_field.h"

#include <gtest/gtest.h>

#include <cstring>

namespace dugout {

TEST(NameField, TextStopsAtTheNulOrAfterFourteenBytes) {
  char field[kNameSize];
  std::memcpy(field, "SMITH\0JUNKJUNK", kNameSize);
  EXPECT_EQ(name_text(field), "SMITH");
  std::memset(field, 'X', kNameSize);  // no NUL anywhere in the field
  EXPECT_EQ(name_text(field), std::string(14, 'X'));
}

TEST(NameField, ComparesTextsOnlyIgnoringTheBytesAfterTheNul) {
  char a[kNameSize], b[kNameSize];
  std::memcpy(a, "JONES\0AAAAAAAAA", kNameSize);
  std::memcpy(b, "JONES\0BBBBBBBBB", kNameSize);
  EXPECT_TRUE(name_eq(a, b));
  EXPECT_FALSE(name_eq(a, "JONESX"));
  EXPECT_FALSE(name_eq(a, "jones"));  // case matters: names are upper-cased on entry
}

TEST(NameField, CopyKeepsTheTailOfALongerOldText) {
  char field[kNameSize];
  std::memcpy(field, "WILLIAMSON\0\0\0\0", kNameSize);
  name_copy(field, "LEE");
  // LEE and its NUL replace only the first four bytes, WILL; the rest of the old name, IAMSON,
  // stays.
  EXPECT_EQ(std::string(field, 11), std::string("LEE\0IAMSON\0", 11));
  name_copy(field, "ABCDEFGHIJKLMNOPQRS");  // cut to 14 characters and its NUL
  EXPECT_EQ(name_text(field), "ABCDEFGHIJKLMN");
  EXPECT_EQ(field[14], '\0');
}

TEST(NameField, UpperCasesOnlyAtoZ) {
  char text[] = "mc'gee-2\x82z";
  upper_case(text);
  // The byte 82 is unchanged, and the z after it is still upper-cased.
  EXPECT_STREQ(text, "MC'GEE-2\x82Z");
}

}  // namespace dugout

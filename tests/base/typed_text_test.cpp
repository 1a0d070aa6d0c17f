// A name typed in UTF-8 as the league stores it: the code page 437 letters,
// a to z upper-cased, as the import stores its names and the report tool
// looks them up.
#include "base/typed_text.h"

#include <gtest/gtest.h>

#include <string>

namespace dugout {
namespace {

struct NameCase {
  const char* typed;
  const char* stored;  // nullptr: refused
  const char* problem_has;
};

TEST(TypedName, ANameIsUpperCasedAsTheScreenShowsItsLetters) {
  const NameCase cases[] = {
      {"braves", "BRAVES", ""},
      {"Mu\xC3\xB1oz", "MU\xA5OZ", ""},         // n with tilde upper-cased to N WITH TILDE, 0xA5
      {"MU\xC3\xB1OZ", "MU\xA5OZ", ""},
      {"PE\xC3\x91" "A", "PE\xA5" "A", ""},     // N WITH TILDE is its upper-case letter
      {"\xC3\xA7" "a", "\x80" "A", ""},         // c with cedilla (0x87) as C WITH CEDILLA, 0x80
      {"\xC3\xA2", "\x83", ""},                 // a with circumflex: the page has no capital of it
      {"\xCE\xB2" "x", "\xE1" "X", ""},         // Greek beta typed for the sharp s glyph
      {"o'neil 2", "O'NEIL 2", ""},
      {"", "", ""},
      {"MU\xA4OZ", nullptr, "is not UTF-8"},    // the stored byte itself is no UTF-8
      {"A\x1B[2J", nullptr, "control character (U+001B)"},
      {"\xE2\x82\xAC" "URO", nullptr, "(U+20AC)"},  // the euro sign is not in code page 437
  };
  for (const NameCase& c : cases) {
    std::string stored, problem;
    const bool typed = typed_name(c.typed, stored, problem);
    EXPECT_EQ(typed, c.stored != nullptr) << c.typed << ": " << problem;
    if (c.stored) EXPECT_EQ(stored, c.stored) << c.typed;
    else EXPECT_NE(problem.find(c.problem_has), std::string::npos) << problem;
  }
}

TEST(TypedName, TextKeepsItsCaseANameIsUpperCased) {
  std::string text, name, problem;
  ASSERT_TRUE(typed_text("ss\xC3\xB1", text, problem));
  ASSERT_TRUE(typed_name("ss\xC3\xB1", name, problem));
  EXPECT_EQ(text, "ss\xA4");
  EXPECT_EQ(name, "SS\xA5");
}

}  // namespace
}  // namespace dugout

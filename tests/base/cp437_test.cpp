#include "base/cp437.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>
#include <set>
#include <string>

namespace dugout {

namespace {

bool is_control(char32_t code_point) {
  return code_point < 0x20 || (code_point >= 0x7F && code_point <= 0x9F);
}

TEST(Cp437, EveryByteHasAVisibleGlyphOfItsOwn) {
  std::set<char32_t> seen;
  for (int byte = 0; byte < 256; ++byte) {
    char32_t glyph = cp437_to_unicode(static_cast<std::uint8_t>(byte));
    EXPECT_FALSE(is_control(glyph)) << byte;
    EXPECT_FALSE(glyph >= 0xD800 && glyph <= 0xDFFF) << byte;
    // NUL and the blank share the blank; every other byte is told apart.
    if (byte != 0) {
      EXPECT_TRUE(seen.insert(glyph).second) << byte;
    }
  }
}

TEST(Cp437, KnownGlyphs) {
  struct { int byte; char32_t glyph; } const table[] = {
      {0x00, U' '}, {0x01, U'\u263A'}, {0x07, U'\u2022'}, {0x0A, U'\u25D9'}, {0x0D, U'\u266A'},
      {0x1B, U'\u2190'}, {0x1F, U'\u25BC'}, {0x41, U'A'}, {0x7F, U'\u2302'}, {0x80, U'\u00C7'},
      {0x9B, U'\u00A2'}, {0xB3, U'\u2502'}, {0xC4, U'\u2500'}, {0xC9, U'\u2554'}, {0xDB, U'\u2588'},
      {0xE1, U'\u00DF'}, {0xE3, U'\u03C0'}, {0xF8, U'\u00B0'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const auto& row : table)
    EXPECT_EQ(cp437_to_unicode(static_cast<std::uint8_t>(row.byte)), row.glyph) << row.byte;
}

// ncurses places a glyph by its width: every one must fill exactly one cell.
TEST(Cp437, EveryGlyphIsOneCellWide) {
  const char* previous = std::setlocale(LC_CTYPE, nullptr);
  std::string saved = previous ? previous : "C";
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) GTEST_SKIP() << "no C.UTF-8 locale";
  for (int byte = 0; byte < 256; ++byte)
    EXPECT_EQ(wcwidth(static_cast<wchar_t>(cp437_to_unicode(static_cast<std::uint8_t>(byte)))), 1) << byte;
  std::setlocale(LC_CTYPE, saved.c_str());
}

TEST(Cp437, AsciiLookAlikesArePrintableAscii) {
  for (int byte = 0; byte < 256; ++byte) {
    char ascii = cp437_to_ascii(static_cast<std::uint8_t>(byte));
    EXPECT_GE(ascii, 0x20) << byte;
    EXPECT_LE(ascii, 0x7E) << byte;
  }
  for (int byte = 0x20; byte < 0x7F; ++byte) EXPECT_EQ(cp437_to_ascii(static_cast<std::uint8_t>(byte)), byte);
  EXPECT_EQ(cp437_to_ascii(0xB3), '|');
  EXPECT_EQ(cp437_to_ascii(0xC4), '-');
  EXPECT_EQ(cp437_to_ascii(0x81), 'u');
}

TEST(Cp437, TypedGlyphsAboveAsciiComeBackAsTheirBytes) {
  for (int byte = 0x80; byte < 0x100; ++byte)
    EXPECT_EQ(unicode_to_cp437(cp437_to_unicode(static_cast<std::uint8_t>(byte))), byte);
  // The glyphs that stand for control bytes, ASCII itself and characters
  // outside the code page are no byte above ASCII.
  for (char32_t code_point : {U'\u263A', U'\u2302', U'\u2190', U'A', U' ', U'\u20AC', U'\U0001F600'})
    EXPECT_EQ(unicode_to_cp437(code_point), -1) << static_cast<unsigned>(code_point);
}

struct Glyph {
  std::string bytes;
  std::string shown;
};

class DisplayText : public ::testing::TestWithParam<Glyph> {};

TEST_P(DisplayText, EachByteIsItsCodePageGlyph) { EXPECT_EQ(display_text(GetParam().bytes), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(
    Bytes, DisplayText,
    ::testing::Values(Glyph{"SMITH", "SMITH"}, Glyph{"CAF\x82", "CAF\u00e9"}, Glyph{"\x1b[2J", "\u2190[2J"},
                      Glyph{"A\aB", "A\u2022B"}, Glyph{"\x7f", "\u2302"}, Glyph{"\xdb", "\u2588"},
                      Glyph{"\r\n", "\u266a\u25d9"}, Glyph{"\xff", "\u00a0"}));
TEST(Cp437, ASmallLetterBecomesItsCapitalWhereThePageHasIt) {
  struct Case {
    int byte, capital;
  };
  const Case cases[] = {
      {0xA4, 0xA5},  // n with tilde
      {0x87, 0x80},  // c with cedilla
      {0x81, 0x9A},  // u with diaeresis
      {0x82, 0x90},  // e with acute
      {0x84, 0x8E}, {0x86, 0x8F}, {0x91, 0x92}, {0x94, 0x99},
      {0xE5, 0xE4},  // sigma
      {0x83, 0x83},  // a with circumflex: the page has no capital of it
      {0xE1, 0xE1},  // sharp s
      {0xA5, 0xA5}, {'a', 'a'}, {'Z', 'Z'}, {0xB3, 0xB3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(cp437_capital(static_cast<std::uint8_t>(c.byte)), c.capital) << std::hex << c.byte;
}

}  // namespace

}  // namespace dugout

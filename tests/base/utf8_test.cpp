// UTF-8 written and read back, and outside text made fit for a message:
// no byte of it may reach a terminal as a control.
#include "base/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace dugout {
namespace {

// Encodes code points with append_utf8, reads them back with decode_utf8, and checks that
// printable_input escapes what a terminal must not receive. Malformed input is tested apart from
// the round trip, since the decoder reports it as -1.
TEST(Utf8, EveryLengthAtItsEdgesReadsBackAsWritten) {
  for (char32_t code : {U'\0', U'A', U'\x7F', U'\x80', U'\u07FF', U'\u0800', U'\uD7FF', U'\uE000', U'\uFFFF',
                        U'\U00010000', U'\U0010FFFF'}) {
    std::string bytes;
    append_utf8(bytes, code);
    // Length steps up at 0x80, 0x800 and 0x10000: U+07FF takes two bytes, U+0800 three.
    EXPECT_EQ(bytes.size(), code < 0x80 ? 1u : code < 0x800 ? 2u : code < 0x10000 ? 3u : 4u);
    std::size_t length = 0;
    // The trailing Z shows that decoding stops at the end of the sequence and does not count what
    // follows.
    EXPECT_EQ(decode_utf8(bytes + "Z", 0, length), static_cast<long>(code)) << static_cast<unsigned>(code);
    EXPECT_EQ(length, bytes.size());
  }
}

TEST(Utf8, MalformedSequencesAreNoCharacter) {
  // Stray continuation bytes, overlong forms (C0 AF would spell 2F), surrogates, values past
  // U+10FFFF, impossible lead bytes, then sequences cut short or broken by a Z.
  for (const char* bytes : {"\x80", "\xBF", "\xC0\xAF", "\xC1\xBF", "\xE0\x80\xAF", "\xF0\x80\x80\xAF",
                            "\xED\xA0\x80", "\xED\xBF\xBF", "\xF4\x90\x80\x80", "\xF8\x88\x80\x80\x80",
                            "\xFF", "\xC3", "\xE2\x82", "\xF0\x9F\x98", "\xC3Z", "\xE2\x82Z"}) {
    std::size_t length = 99;
    EXPECT_EQ(decode_utf8(bytes, 0, length), -1) << printable_input(bytes);
  }
}

TEST(PrintableInput, ControlsAndBrokenBytesAreEscapedAndTheRestKept) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"PE\xC3\x91" "A", "PE\xC3\x91" "A"},
      {"A\x1B[2J\xE9", "A\\x1B[2J\\xE9"},
      {"\r\n\t\x7F", "\\x0D\\x0A\\x09\\x7F"},
      {"\xC2\x9B" "31m", "\\xC2\\x9B31m"},  // a C1 control sequence introducer
      {"\xE2\x82\xAC \xF0\x9F\x98\x80", "\xE2\x82\xAC \xF0\x9F\x98\x80"},
      {"\xED\xA0\x80", "\\xED\\xA0\\x80"},
      {"cut\xE2\x82", "cut\\xE2\\x82"},
  };
  for (const auto& c : cases) EXPECT_EQ(printable_input(c.text), c.shown) << c.shown;
  // The length is given because a plain C string would end at the NUL.
  EXPECT_EQ(printable_input(std::string("A\0B", 3)), "A\\x00B");
}

}  // namespace
}  // namespace dugout

/*
 * Checks how raw terminal bytes turn into console key codes, both with UTF-8 decoding and without
 * it. The table cases go through decode(), which gives a fresh decoder one byte string and then,
 * if the case asks, the timeout. Other tests keep one decoder over several feeds, because an
 * unfinished sequence or character is carried from one feed to the next. A pseudo-random test
 * compares whole input with the same input cut in two, and the last test covers byte_key, which
 * takes one byte at a time.
 */
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <string>
#include <vector>

#include "console/terminal.h"

namespace dugout {

namespace {

// What the terminal sent, and whether the reader then saw the line go
// quiet for longer than the key timeout.
struct Case {
  const char* name;
  // A std::string because input may hold NUL; that case passes its length, 3, since a bare literal
  // would stop at the first byte.
  std::string bytes;
  bool utf8;
  // When false, bytes still open at the end give no key: a lone escape expects {}, but {kOther}
  // once the timeout is reported.
  bool quiet_after;
  std::vector<int> keys;
};

std::vector<int> decode(const Case& c) {
  KeyDecoder decoder(c.utf8);
  std::vector<int> keys = decoder.feed(c.bytes);
  if (c.quiet_after) {
    std::vector<int> more = decoder.on_timeout();
    keys.insert(keys.end(), more.begin(), more.end());
  }
  return keys;
}

constexpr int kOther = kKeyOther;
constexpr int kEnter = kKeyEnter;
constexpr int kBack = kKeyBackspace;
// Must stay above kCases: both are initialised in the order they are defined, and the table's
// strings are built from this one.
const std::string kEsc = "\x1b";

// Expected values from 0x80 up are code page 437 bytes: "\xe2\x94\x82" is U+2502, which becomes
// 0xB3. A refused sequence or character still counts as a key, so the expected lists also pin how
// many bytes are taken together: "\xc0\xaf" gives two keys, "\xe0\x80\xaf" one. Literals such as
// "\xc3" "a" are split because a hex escape would otherwise take the 'a' as another digit.
const Case kCases[] = {
    {"printable ascii", "a1 Z~", true, false, {'a', '1', ' ', 'Z', '~'}},
    {"carriage return is enter", "\r", true, false, {kEnter}},
    {"line feed is enter", "\n", true, false, {kEnter}},
    {"delete is backspace", "\x7f", true, false, {kBack}},
    {"control h is backspace", "\x08", true, false, {kBack}},
    {"tab is refused", "\t", true, false, {kOther}},
    {"nul and other control bytes", std::string("\0\x01\x1f", 3), true, false, {kOther, kOther, kOther}},
    {"arrow up", kEsc + "[A", true, false, {kOther}},
    {"arrow keys in application mode", kEsc + "OA" + kEsc + "OB", true, false, {kOther, kOther}},
    {"function key with parameters", kEsc + "[15~x", true, false, {kOther, 'x'}},
    {"shifted arrow", kEsc + "[1;2C", true, false, {kOther}},
    {"linux console function key", kEsc + "[[A" + "b", true, false, {kOther, 'b'}},
    {"alt with a letter", kEsc + "x" + "y", true, false, {kOther, 'y'}},
    {"lone escape after a pause", kEsc, true, true, {kOther}},
    {"lone escape waits for the pause", kEsc, true, false, {}},
    {"escape escape", kEsc + kEsc + "[B", true, false, {kOther, kOther}},
    {"cut-off sequence after a pause", kEsc + "[1;", true, true, {kOther}},
    {"operating system reply ended by bell", kEsc + "]11;rgb:0/0/0\x07" + "q", true, false, {kOther, 'q'}},
    {"string ended by escape backslash", kEsc + "P1$r0m" + kEsc + "\\" + "q", true, false, {kOther, 'q'}},
    {"enter inside a sequence ends it", kEsc + "[1\r", true, false, {kOther, kEnter}},
    {"u with diaeresis becomes its byte", "\xc3\xbc", true, false, {0x81}},
    {"e acute", "\xc3\xa9", true, false, {0x82}},
    {"pound sign", "\xc2\xa3", true, false, {0x9C}},
    {"box drawing light vertical", "\xe2\x94\x82", true, false, {0xB3}},
    {"full block", "\xe2\x96\x88", true, false, {0xDB}},
    {"no-break space", "\xc2\xa0", true, false, {0xFF}},
    {"greek beta for sharp s", "\xce\xb2", true, false, {0xE1}},
    {"euro sign is not in the code page", "\xe2\x82\xac", true, false, {kOther}},
    {"emoji is not in the code page", "\xf0\x9f\x98\x80", true, false, {kOther}},
    {"smiley glyph never becomes a control byte", "\xe2\x98\xba", true, false, {kOther}},
    {"house glyph never becomes delete", "\xe2\x8c\x82", true, false, {kOther}},
    {"overlong slash", "\xc0\xaf", true, false, {kOther, kOther}},
    {"overlong three bytes", "\xe0\x80\xaf", true, false, {kOther}},
    {"surrogate", "\xed\xa0\x80", true, false, {kOther}},
    {"stray continuation byte", "\x80" "a", true, false, {kOther, 'a'}},
    {"character cut by another", "\xc3" "a", true, false, {kOther, 'a'}},
    {"character cut by the pause", "\xe2\x94", true, true, {kOther}},
    {"high byte without utf-8", "\xfc" "a", false, false, {kOther, 'a'}},
    {"utf-8 bytes without utf-8", "\xc3\xbc", false, false, {kOther, kOther}},
};

class KeyDecoderTable : public testing::TestWithParam<Case> {};

TEST_P(KeyDecoderTable, GivesTheKeys) { EXPECT_EQ(decode(GetParam()), GetParam().keys); }

INSTANTIATE_TEST_SUITE_P(Bytes, KeyDecoderTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case>& param_info) {
                           std::string name;
                           // GoogleTest accepts only letters, digits and underscores here, and
                           // names must be unique, so case names may not differ in punctuation
                           // alone. The cast keeps negative char values out of isalnum.
                           for (char ch : std::string(param_info.param.name)) name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                           return name;
                         });

TEST(KeyDecoder, SequenceSplitAcrossReadsIsOneKey) {
  KeyDecoder decoder(true);
  EXPECT_TRUE(decoder.feed(kEsc + "[").empty());
  EXPECT_TRUE(decoder.pending());
  EXPECT_EQ(decoder.feed("24~"), std::vector<int>{kKeyOther});
  EXPECT_FALSE(decoder.pending());
  // The same decoder goes on to a character sent one byte per read: e2 96 91 is U+2591, key 0xB0,
  // given only with the last byte.
  EXPECT_TRUE(decoder.feed("\xe2").empty());
  EXPECT_TRUE(decoder.feed("\x96").empty());
  EXPECT_EQ(decoder.feed("\x91"), std::vector<int>{0xB0});
}

// Noise that never ends its sequence must not swallow the keys after it.
TEST(KeyDecoder, EndlessSequenceLetsLaterKeysThrough) {
  KeyDecoder decoder(true);
  // A 'z' could itself end an escape sequence, so finding it as the last key shows that the
  // decoder gave up the sequence somewhere among the digits.
  std::vector<int> keys = decoder.feed(kEsc + "[" + std::string(1000, '1') + "z");
  ASSERT_FALSE(keys.empty());
  EXPECT_EQ(keys.front(), kKeyOther);
  EXPECT_EQ(keys.back(), 'z');
  EXPECT_FALSE(decoder.pending());
}

// A timeout must add no key when nothing is open, neither on a new decoder nor after a finished
// key.
TEST(KeyDecoder, PauseWithNothingOpenGivesNoKey) {
  KeyDecoder decoder(true);
  EXPECT_TRUE(decoder.on_timeout().empty());
  EXPECT_EQ(decoder.feed("a"), std::vector<int>{'a'});
  EXPECT_TRUE(decoder.on_timeout().empty());
}

// Whatever arrives, every key is one the console knows, and one sequence
// of bytes gives at most as many keys as it has bytes, however it is cut
// into reads.
TEST(KeyDecoder, RandomBytesGiveOnlyConsoleKeys) {
  // The fixed seed makes every run use the same bytes, so a failure can be repeated. Lengths run
  // from 1 to 24; the first is 1 + 12345 % 24 = 10.
  std::uint32_t state = 12345;
  for (int round = 0; round < 2000; ++round) {
    std::string bytes;
    int length = 1 + static_cast<int>(state % 24);
    for (int i = 0; i < length; ++i) {
      state = state * 1103515245u + 12345u;
      // Takes bits 16 to 23, as the low bits of such a generator repeat after short periods.
      bytes += static_cast<char>((state >> 16) & 0xFF);
    }
    for (bool utf8 : {true, false}) {
      KeyDecoder decoder(utf8);
      std::vector<int> keys = decoder.feed(bytes);
      std::vector<int> rest = decoder.on_timeout();
      keys.insert(keys.end(), rest.begin(), rest.end());
      EXPECT_LE(keys.size(), bytes.size());
      EXPECT_FALSE(decoder.pending());
      // The same bytes cut into two reads give the same keys.
      std::size_t cut = (state >> 8) % (bytes.size() + 1);
      // The cut lies between 0 and bytes.size(), so either read may be empty. The timeout comes
      // only after the second read; earlier, it would end a sequence left open at the cut.
      KeyDecoder split(utf8);
      std::vector<int> again = split.feed(std::string_view(bytes).substr(0, cut));
      rest = split.feed(std::string_view(bytes).substr(cut));
      again.insert(again.end(), rest.begin(), rest.end());
      rest = split.on_timeout();
      again.insert(again.end(), rest.begin(), rest.end());
      EXPECT_EQ(again, keys);
      for (int key : keys) {
        // 0x7F is left out because delete must arrive as kKeyBackspace, never as text.
        bool text = key >= 0x20 && key <= 0xFF && key != 0x7F;
        EXPECT_TRUE(text || key == kKeyEnter || key == kKeyBackspace || key == kKeyOther) << key;
      }
    }
  }
}

TEST(ByteKey, PipeBytesAreTheirOwnKeys) {
  struct { int byte; int key; } const table[] = {
      {'\r', kKeyEnter}, {'\n', kKeyEnter}, {0x08, kKeyBackspace}, {0x7F, kKeyBackspace},
      {0x1B, kKeyOther}, {0x00, kKeyOther}, {'A', 'A'}, {0x81, 0x81}, {0xFF, 0xFF},
  };
  for (const auto& row : table) EXPECT_EQ(byte_key(static_cast<std::uint8_t>(row.byte)), row.key) << row.byte;
}

}  // namespace

}  // namespace dugout

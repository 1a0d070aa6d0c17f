// The real program on other terminals than a UTF-8 xterm: a single-byte
// locale and an 8-colour terminal show the same screens. Also the harness's
// own rewriting of the repeat control those terminals receive.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "support/pty_session.h"
#include "support/repeat_expander.h"
#include "support/scratch_dir.h"

namespace dugout {

namespace {

// "CSI <params>" spelt without writing the escape byte into the source.
std::string csi(const std::string& params) { return std::string(1, char{27}) + "[" + params; }

struct ExpandCase {
  std::string name;
  std::vector<std::string> pieces;  // fed one after another
  // Compared with the outputs of all feeds joined together, so a case fixes what comes out in
  // total and not which feed returns it.
  std::string expected;
};

// GoogleTest finds this by argument type and prints the name in failure messages instead of a dump
// of the struct, whose strings hold escape bytes.
void PrintTo(const ExpandCase& c, std::ostream* os) { *os << c.name; }

class ShellRepeatExpander : public ::testing::TestWithParam<ExpandCase> {};

TEST_P(ShellRepeatExpander, RewritesRepeatsAndPassesEverythingElse) {
  // One expander takes all the pieces, because the last character and a half-received sequence
  // must carry over from one feed to the next.
  RepeatExpander expander;
  std::string out;
  for (const auto& piece : GetParam().pieces) out += expander.feed(piece);
  EXPECT_EQ(out, GetParam().expected);
}

// A repeat adds to the character already written: "-", 78 more and a final "-" make the 80 columns
// of a rule. A missing count means 1, so "ab" becomes "abb". The character repeated is a whole
// UTF-8 one, even if its two bytes came in separate pieces, and a cursor move does not forget it.
// With no character before it, the sequence passes through unchanged.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShellRepeatExpander,
    ::testing::Values(
        ExpandCase{"RuleToTheLastColumn", {"-" + csi("78b") + "-"}, std::string(80, '-')},
        ExpandCase{"DefaultCountIsOne", {"ab" + csi("b")}, "abb"},
        ExpandCase{"SplitInsideTheSequence", {"x", std::string(1, char{27}), "[", "3", "b", "y"}, "xxxxy"},
        ExpandCase{"MultiByteCharacter", {"\u00e9" + csi("2b")}, "\u00e9\u00e9\u00e9"},
        ExpandCase{"MultiByteCharacterSplit", {"\xc3", "\xa9" + csi("1b")}, "\u00e9\u00e9"},
        ExpandCase{"AfterACursorMoveTheLastCharacterStays", {"|" + csi("80G") + csi("2b")}, "|" + csi("80G") + "||"},
        ExpandCase{"OtherControlsUnchanged", {csi("2;1H") + csi("?25h") + csi("97m") + "A"},
                   csi("2;1H") + csi("?25h") + csi("97m") + "A"},
        ExpandCase{"PrivateParametersAreNoRepeat", {"a" + csi("?3b")}, "a" + csi("?3b")},
        ExpandCase{"NothingToRepeat", {csi("5b")}, csi("5b")},
        ExpandCase{"StringsPassWhole", {std::string(1, char{27}) + "]0;a[5b" + std::string(1, char{7}) + "z"},
                   std::string(1, char{27}) + "]0;a[5b" + std::string(1, char{7}) + "z"}),
    [](const auto& param_info) { return param_info.param.name; });

// The cursor is part of the condition so that a half-drawn menu does not count: "Enter #" fills
// columns 33 to 39, and the cursor rests at 41, one blank further on.
bool main_menu_shown(const PtySession& s) {
  return s.text_at(33, 8, 9) == "Main Menu" && s.text_at(33, 16, 7) == "Enter #" && s.cursor() == std::pair{41, 16};
}

struct TerminalCase {
  std::string name;
  std::string term;
  std::string lang;
};

void PrintTo(const TerminalCase& c, std::ostream* os) { *os << c.name; }

class ShellTerminal : public ::testing::TestWithParam<TerminalCase> {};

TEST_P(ShellTerminal, SameFrameMenuAndColours) {
  ScratchDir dir;
  PtyOptions options;
  options.cwd = dir.path();
  options.term = GetParam().term;
  options.lang = GetParam().lang;
  PtySession s(options);
  // Any output will do as the sign to press the key, since the title's text depends on the locale.
  ASSERT_TRUE(s.wait_for([&] { return s.bytes_received() > 0; }));
  s.send(" ");
  ASSERT_TRUE(s.wait_for([&] { return main_menu_shown(s); })) << s.screen_text();
  EXPECT_EQ(s.row_text(1), std::string(80, '-'));
  EXPECT_EQ(s.row_text(24), std::string(80, '-'));
  EXPECT_EQ(s.row_text(23), "|" + std::string(78, ' ') + "|");
  EXPECT_EQ(s.row_text(25), std::string(80, ' '));
  // The box spans columns 24 to 54: 19 characters of border and text, 11 blanks and the right
  // border make 31.
  EXPECT_EQ(s.text_at(24, 10, 31), "| 1) Update Player." + std::string(11, ' ') + "|");
  EXPECT_EQ(s.attr_at(1, 1), 0x71);
  EXPECT_EQ(s.attr_at(80, 24), 0x71);
  // The high digit is the background and the low one the foreground: bright white on blue.
  // Foreground 15 lies beyond the eight basic colours, yet the 8-colour terminals must show it
  // too.
  EXPECT_EQ(s.attr_at(24, 8), 0x1F);
  EXPECT_EQ(s.attr_at(54, 16), 0x1F);

  s.send("5\r");
  ASSERT_TRUE(s.wait_for_text(" Are You Sure Y/N ? ")) << s.screen_text();
  EXPECT_EQ(s.attr_at(29, 14), 0x4F);
  s.send("y\r");
  EXPECT_EQ(s.wait_exit(), 0);
  // Read after the exit, from the screen the session still holds.
  EXPECT_EQ(s.text_at(31, 12, 17), "Exiting Program !");
}

// The first case changes only the locale, the second only the colours, and the third combines
// both.
INSTANTIATE_TEST_SUITE_P(Terminals, ShellTerminal,
                         ::testing::Values(TerminalCase{"SingleByteLocale", "xterm-256color", "C"},
                                           TerminalCase{"EightColours", "xterm", "C.UTF-8"},
                                           TerminalCase{"EightColoursSingleByte", "xterm", "C"}),
                         [](const auto& param_info) { return param_info.param.name; });

TEST(ShellTerminals, SingleByteLocaleGetsThePlainTitle) {
  ScratchDir dir;
  PtyOptions options;
  options.cwd = dir.path();
  options.lang = "C";
  PtySession s(options);
  ASSERT_TRUE(s.wait_for_text("BASEBALL")) << s.screen_text();
  EXPECT_TRUE(s.wait_for_text("DUGOUT I")) << s.screen_text();
  EXPECT_TRUE(s.wait_for_text("HIT ANY KEY")) << s.screen_text();
}

}  // namespace

}  // namespace dugout

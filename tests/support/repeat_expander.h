// Rewrites the terminal control "repeat the preceding character" (CSI n b,
// which ncurses sends in single-byte locales) as the characters themselves.
//
// libvterm 0.1.4 gets the control wrong at the right margin: a run that
// ends in the last-but-one column leaves the cursor in a wrap-pending state
// one column early, so the next character lands on the next row and the last
// column stays empty. Real terminals (xterm, VTE) do not, so the tests feed
// the emulator the expanded form and see what a user would.
#pragma once

#include <string>
#include <string_view>

namespace dugout {

class RepeatExpander {
 public:
  // Takes the next piece of the program's output (sequences may be split
  // anywhere between pieces) and returns what to feed the emulator.
  std::string feed(std::string_view bytes);

 private:
  enum class State { kGround, kEscape, kCsi, kString, kStringEscape };
  State state_ = State::kGround;
  std::string pending_;    // the control sequence read so far
  std::string last_char_;  // the last graphic character, as its bytes
  std::string utf8_;       // a character still missing continuation bytes
};

}  // namespace dugout

// Turns the bytes a terminal sends for the keys typed into the console's key
// values. Pure: its result depends only on the bytes fed and on when the
// reader reports that no byte came for a while (on_timeout()).
//
// Enter is CR or LF and Backspace is DEL or BS. Printable ASCII is itself;
// in UTF-8 mode a character that code page 437 has above ASCII becomes that
// byte. Everything else -- other control bytes, escape sequences (arrows,
// function keys, Alt+key), a lone ESC, broken UTF-8, characters code page
// 437 lacks -- is one kKeyOther per key, which the line editors refuse.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dugout {

// How long a started sequence may wait for its next byte before it is taken
// as complete: an ESC alone, or a cut-off UTF-8 character. Terminals send a
// sequence in one write, so its bytes come far closer together than this.
inline constexpr int kKeyTimeoutMs = 50;

class KeyDecoder {
 public:
  explicit KeyDecoder(bool utf8) : utf8_(utf8) {}

  // The keys the bytes complete, in order. A sequence still open at the end
  // waits for more bytes or for on_timeout().
  std::vector<int> feed(std::string_view bytes);
  // No byte came for kKeyTimeoutMs: an open sequence ends as kKeyOther.
  std::vector<int> on_timeout();
  // True while a sequence is open, so the reader must watch the time.
  bool pending() const { return state_ != State::kGround; }

 private:
  enum class State {
    kGround,
    kEscape,       // after ESC
    kCsi,          // after ESC [
    kCsiLinux,     // after ESC [ [ (the Linux console's F1-F5)
    kSs3,          // after ESC O
    kString,       // after ESC ] / P / _ / ^ / X, up to BEL or ESC backslash
    kStringEscape, // ESC inside a string
    kUtf8,         // inside a multi-byte character
  };

  void step(std::uint8_t byte, std::vector<int>& keys);
  void ground(std::uint8_t byte, std::vector<int>& keys);
  void finish_utf8(std::vector<int>& keys);
  // Inside a CSI or SS3 sequence: a final byte ends it as one kKeyOther;
  // any byte that cannot belong to it ends it too and is read afresh.
  void control_sequence(std::uint8_t byte, std::vector<int>& keys);

  bool utf8_;
  State state_ = State::kGround;
  std::size_t length_ = 0;  // bytes of the open escape sequence
  char32_t code_point_ = 0;
  int utf8_needed_ = 0;
  int utf8_size_ = 0;
};

// One key from one byte, for keys read from a pipe or file: the byte is the
// code page 437 character itself, CR and LF are Enter, BS and DEL Backspace,
// other control bytes kKeyOther.
int byte_key(std::uint8_t byte);

}  // namespace dugout

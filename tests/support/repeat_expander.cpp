/*
 * Runs the bytes through a state machine that passes text on at once and holds back an escape
 * sequence until its kind is known. Each completed character is remembered in last_char_, and a
 * repeat sequence is replaced by that many copies of it. An unfinished sequence or character waits
 * in the members for the next call, so one object must see one stream in order.
 */
#include "support/repeat_expander.h"

#include <algorithm>
#include <cctype>

namespace dugout {

namespace {

constexpr char kEsc = '\x1b';
constexpr char kBel = '\x07';
// Far beyond any screen width: a damaged count cannot make the tests
// allocate without bound.
constexpr long kMaxRepeat = 4096;

bool is_continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

int utf8_length(unsigned char lead) {
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// The count of "CSI n b" when the sequence is exactly that; -1 otherwise.
long repeat_count(const std::string& sequence) {
  // sequence = ESC [ params final
  if (sequence.size() < 3 || sequence.back() != 'b') return -1;
  // Drops ESC, [ and the final byte: "ESC [ 12 b" leaves "12". Parameters with other characters,
  // such as "5;2", fail the digit test.
  std::string_view params(sequence.data() + 2, sequence.size() - 3);
  if (!std::all_of(params.begin(), params.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return -1;
  if (params.empty()) return 1;
  long count = 0;
  // Capping at each digit, not after the loop, keeps a long run of digits from overflowing.
  for (char c : params) count = std::min(kMaxRepeat, count * 10 + (c - '0'));
  // A count of 0 repeats once, like an omitted one.
  return std::max(count, 1L);
}

}  // namespace

std::string RepeatExpander::feed(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char ch : bytes) {
    auto c = static_cast<unsigned char>(ch);
    switch (state_) {
      case State::kGround:
        if (ch == kEsc) {
          // A character cut short by a control is forgotten, so it cannot become the one repeated.
          utf8_.clear();
          pending_.assign(1, ch);
          state_ = State::kEscape;
        } else if (c < 0x20 || c == 0x7F) {
          utf8_.clear();
          out += ch;
        } else if (is_continuation(c) && !utf8_.empty()) {
          utf8_ += ch;
          out += ch;
          // The lead byte tells the length: E2 94 80 is complete at its third byte, and only then
          // can it be repeated.
          if (static_cast<int>(utf8_.size()) == utf8_length(static_cast<unsigned char>(utf8_[0]))) {
            last_char_ = utf8_;
            utf8_.clear();
          }
        } else if (c >= 0xC0) {
          utf8_.assign(1, ch);
          out += ch;
        } else {
          // Besides ASCII, a byte from 0x80 to 0xBF with no lead before it lands here and counts
          // as a whole character.
          utf8_.clear();
          last_char_.assign(1, ch);
          out += ch;
        }
        break;
      case State::kEscape:
        pending_ += ch;
        if (ch == '[') {
          state_ = State::kCsi;
        } else if (ch == ']' || ch == 'P' || ch == 'X' || ch == '^' || ch == '_') {
          // The string's text goes out unchanged and leaves last_char_ alone, so a window title is
          // not taken for printed text.
          out += pending_;
          state_ = State::kString;
        } else {
          out += pending_;
          state_ = State::kGround;
        }
        break;
      case State::kCsi:
        pending_ += ch;
        if (c >= 0x40 && c <= 0x7E) {
          long count = repeat_count(pending_);
          // With nothing printed yet there is nothing to copy, so the sequence passes through as
          // it came.
          if (count > 0 && !last_char_.empty()) {
            for (long i = 0; i < count; ++i) out += last_char_;
          } else {
            out += pending_;
          }
          state_ = State::kGround;
        }
        break;
      case State::kString:
        out += ch;
        if (ch == kBel) state_ = State::kGround;
        if (ch == kEsc) state_ = State::kStringEscape;
        break;
      case State::kStringEscape:
        out += ch;
        // ESC and a backslash end the string; after another byte it goes on.
        state_ = ch == '\\' ? State::kGround : State::kString;
        break;
    }
  }
  return out;
}

}  // namespace dugout

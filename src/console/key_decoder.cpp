#include "console/key_decoder.h"

#include "base/cp437.h"
#include "console/terminal.h"

namespace dugout {

namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kBel = 0x07;

// A sequence longer than any a terminal sends for a key is noise: end it
// rather than swallow the keys that follow.
constexpr std::size_t kLongestSequence = 32;

bool is_csi_parameter(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x3F; }
bool is_csi_final(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }
bool is_continuation(std::uint8_t byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

int byte_key(std::uint8_t byte) {
  if (byte == '\r' || byte == '\n') return kKeyEnter;
  if (byte == '\b' || byte == 0x7F) return kKeyBackspace;
  if (byte < 0x20) return kKeyOther;
  return byte;
}

std::vector<int> KeyDecoder::feed(std::string_view bytes) {
  std::vector<int> keys;
  for (char byte : bytes) step(static_cast<std::uint8_t>(byte), keys);
  return keys;
}

std::vector<int> KeyDecoder::on_timeout() {
  std::vector<int> keys;
  if (pending()) keys.push_back(kKeyOther);
  state_ = State::kGround;
  return keys;
}

void KeyDecoder::ground(std::uint8_t byte, std::vector<int>& keys) {
  if (byte == kEsc) {
    state_ = State::kEscape;
    length_ = 1;
    return;
  }
  if (byte < 0x80) {
    keys.push_back(byte_key(byte));
    return;
  }
  // Without UTF-8 there is no telling what a high byte means in the
  // terminal's character set, so it is not taken as a character.
  int needed = 0;
  if (utf8_ && byte >= 0xC2 && byte <= 0xDF) needed = 1;
  if (utf8_ && byte >= 0xE0 && byte <= 0xEF) needed = 2;
  if (utf8_ && byte >= 0xF0 && byte <= 0xF4) needed = 3;
  if (needed == 0) {
    keys.push_back(kKeyOther);
    return;
  }
  state_ = State::kUtf8;
  utf8_needed_ = needed;
  utf8_size_ = needed + 1;
  code_point_ = byte & (0x3Fu >> needed);
}

void KeyDecoder::control_sequence(std::uint8_t byte, std::vector<int>& keys) {
  if (is_csi_final(byte)) {
    keys.push_back(kKeyOther);
    state_ = State::kGround;
  } else if (!is_csi_parameter(byte)) {
    keys.push_back(kKeyOther);
    state_ = State::kGround;
    ground(byte, keys);
  }
}

void KeyDecoder::finish_utf8(std::vector<int>& keys) {
  state_ = State::kGround;
  // Overlong forms, surrogates and code points past Unicode are not
  // characters anybody typed.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  bool valid = code_point_ >= kSmallest[utf8_size_] && code_point_ <= 0x10FFFF &&
               !(code_point_ >= 0xD800 && code_point_ <= 0xDFFF);
  int byte = valid ? unicode_to_cp437(code_point_) : -1;
  keys.push_back(byte >= 0x80 ? byte : kKeyOther);
}

void KeyDecoder::step(std::uint8_t byte, std::vector<int>& keys) {
  if (state_ != State::kGround && state_ != State::kUtf8 && ++length_ > kLongestSequence) {
    keys.push_back(kKeyOther);
    state_ = State::kGround;
    ground(byte, keys);
    return;
  }
  switch (state_) {
    case State::kGround:
      ground(byte, keys);
      return;
    case State::kUtf8:
      if (!is_continuation(byte)) {
        // A character cut short is one refused key; the byte starts anew.
        keys.push_back(kKeyOther);
        state_ = State::kGround;
        ground(byte, keys);
        return;
      }
      code_point_ = (code_point_ << 6) | (byte & 0x3Fu);
      if (--utf8_needed_ == 0) finish_utf8(keys);
      return;
    case State::kEscape:
      if (byte == '[') {
        state_ = State::kCsi;
      } else if (byte == 'O') {
        state_ = State::kSs3;
      } else if (byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X') {
        state_ = State::kString;
      } else if (byte == kEsc) {
        // ESC ESC: the first one was a key of its own.
        keys.push_back(kKeyOther);
        length_ = 1;
      } else {
        // Alt (Meta) with a key: one key, the pair.
        keys.push_back(kKeyOther);
        state_ = State::kGround;
      }
      return;
    case State::kCsi:
      if (byte == '[' && length_ == 3) {
        state_ = State::kCsiLinux;
      } else {
        control_sequence(byte, keys);
      }
      return;
    case State::kCsiLinux:
      keys.push_back(kKeyOther);
      state_ = State::kGround;
      return;
    case State::kSs3:
      control_sequence(byte, keys);
      return;
    case State::kString:
      if (byte == kBel) {
        keys.push_back(kKeyOther);
        state_ = State::kGround;
      } else if (byte == kEsc) {
        state_ = State::kStringEscape;
      }
      return;
    case State::kStringEscape:
      keys.push_back(kKeyOther);
      state_ = State::kGround;
      if (byte != '\\') ground(byte, keys);
      return;
  }
}

}  // namespace dugout

/*
 * Converts between code points and UTF-8 bytes and makes text fit to quote. The escaper steps
 * through its input with the decoder, whose -1 marks a malformed sequence. Nothing is kept between
 * calls.
 */
#include "base/utf8.h"

#include <cstdint>
#include <cstdio>

namespace dugout {

// The lead byte's high bits give the sequence length, and each later byte carries six bits: 0x2801
// becomes E2 A0 81.
void append_utf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// `at` must lie inside `text`. On -1 `length` is left unwritten.
long decode_utf8(std::string_view text, std::size_t at, std::size_t& length) {
  const auto lead = static_cast<std::uint8_t>(text[at]);
  if (lead < 0x80) {
    length = 1;
    return lead;
  }
  std::size_t extra;
  long code;
  long least;
  if ((lead & 0xE0) == 0xC0) extra = 1, code = lead & 0x1F, least = 0x80;
  else if ((lead & 0xF0) == 0xE0) extra = 2, code = lead & 0x0F, least = 0x800;
  else if ((lead & 0xF8) == 0xF0) extra = 3, code = lead & 0x07, least = 0x10000;
  else return -1;
  // The last byte needed is at `at + extra`, so a sequence cut off by the end of the text fails
  // before it is read.
  if (at + extra >= text.size()) return -1;
  for (std::size_t i = 1; i <= extra; ++i) {
    const auto next = static_cast<std::uint8_t>(text[at + i]);
    if ((next & 0xC0) != 0x80) return -1;
    code = code << 6 | (next & 0x3F);
  }
  // `least` rejects overlong forms: C0 80 decodes to 0, below 0x80.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
  length = extra + 1;
  return code;
}

std::string printable_input(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 1;
    const long code = decode_utf8(text, at, length);
    // The first test also catches -1. Only one byte is escaped, then decoding resumes at the next:
    // C2 85 (U+0085) comes out as \xC2, then the lone 85 as \x85.
    if (code < 0x20 || (code >= 0x7F && code < 0xA0)) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(static_cast<std::uint8_t>(text[at])));
      out += escaped;
      at += 1;
      continue;
    }
    out.append(text.substr(at, length));
    at += length;
  }
  return out;
}

}  // namespace dugout

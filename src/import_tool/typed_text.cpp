/*
 * Turns UTF-8 text into code page 437 bytes, and makes raw input fit for printing. Both public
 * functions walk the text with decode_utf8, which gives one code point and its length, or -1.
 * typed_text stops at the first character it cannot take and says why, while printable_input
 * escapes such a byte and goes on.
 */
#include "import_tool/typed_text.h"

#include <cstdint>
#include <cstdio>

#include "base/cp437.h"

namespace dugout {

namespace {

// The code point starting at `at` and its length; -1 when the bytes are no
// well-formed UTF-8 (an overlong form, a surrogate, a cut sequence).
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
  // A lead byte without all its followers is refused here, before the loop would read past the
  // text.
  if (at + extra >= text.size()) return -1;
  for (std::size_t i = 1; i <= extra; ++i) {
    const auto next = static_cast<std::uint8_t>(text[at + i]);
    if ((next & 0xC0) != 0x80) return -1;
    code = code << 6 | (next & 0x3F);
  }
  // The bit patterns alone would let C0 80 pass as 0; `least` refuses such overlong forms.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
  length = extra + 1;
  return code;
}

std::string code_point_name(long code) {
  char text[24];
  std::snprintf(text, sizeof text, "U+%04lX", static_cast<unsigned long>(code));
  return text;
}

}  // namespace

bool typed_text(std::string_view utf8, std::string& bytes, std::string& problem) {
  // Most texts are printable ASCII, which is its own byte.
  bool ascii = true;
  for (char c : utf8) ascii = ascii && c >= 0x20 && c < 0x7F;
  if (ascii) {
    bytes.assign(utf8);
    return true;
  }
  // From here `bytes` grows as the text is read, so on failure it holds the part before the
  // refused character.
  bytes.clear();
  for (std::size_t at = 0; at < utf8.size();) {
    std::size_t length = 1;
    const long code = decode_utf8(utf8, at, length);
    if (code < 0) {
      problem = "is not UTF-8 text (save the file as UTF-8)";
      return false;
    }
    const std::string_view character = utf8.substr(at, length);
    at += length;
    if (code >= 0x20 && code < 0x7F) {
      bytes += static_cast<char>(code);
      continue;
    }
    if (code < 0x20 || (code >= 0x7F && code < 0xA0)) {
      problem = "holds a control character (" + code_point_name(code) + "), which no field takes";
      return false;
    }
    const int byte = unicode_to_cp437(static_cast<char32_t>(code));
    if (byte < 0) {
      problem = "holds '" + std::string(character) + "' (" + code_point_name(code) +
                "), a character the screen's character set (code page 437) does not have";
      return false;
    }
    bytes += static_cast<char>(byte);
  }
  return true;
}

std::string printable_input(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = 1;
    const long code = decode_utf8(text, at, length);
    // This also holds for -1. Only one byte is escaped and skipped, so U+0085, stored as C2 85,
    // comes out as \xC2\x85: its second byte, met alone, is malformed.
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

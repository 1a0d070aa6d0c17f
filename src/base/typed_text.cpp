/*
 * Turns UTF-8 text into code page 437, one byte a character. Both functions try a quick pass for
 * printable ASCII and decode character by character only when that fails; typed_name then
 * capitalises what typed_text gave. On failure they return false with a phrase in problem, and
 * bytes may hold the part converted so far.
 */
#include "base/typed_text.h"

#include <cstdint>
#include <cstdio>

#include "base/cp437.h"
#include "base/utf8.h"

namespace dugout {

namespace {

std::string code_point_name(long code) {
  char text[24];
  // Padded to four digits at least: 9 gives U+0009.
  std::snprintf(text, sizeof text, "U+%04lX", static_cast<unsigned long>(code));
  return text;
}

}  // namespace

bool typed_text(std::string_view utf8, std::string& bytes, std::string& problem) {
  // Most texts are printable ASCII, which is its own byte.
  bool ascii = true;
  // A byte of 0x80 or more fails one of the two tests whether char is signed or not; empty text
  // passes.
  for (char c : utf8) ascii = ascii && c >= 0x20 && c < 0x7F;
  if (ascii) {
    bytes.assign(utf8);
    return true;
  }
  bytes.clear();
  for (std::size_t at = 0; at < utf8.size();) {
    std::size_t length = 1;
    const long code = decode_utf8(utf8, at, length);
    if (code < 0) {
      problem = "is not UTF-8 text";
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

bool typed_name(std::string_view utf8, std::string& bytes, std::string& problem) {
  // Printable ASCII, as most names are, upper-cased in one pass.
  bytes.resize(utf8.size());
  // bytes is filled even when a character turns out not to be ASCII: typed_text then clears it and
  // starts again from utf8, which therefore must not view bytes.
  bool ascii = true;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const char c = utf8[i];
    ascii = ascii && c >= 0x20 && c < 0x7F;
    bytes[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  }
  if (ascii) return true;
  if (!typed_text(utf8, bytes, problem)) return false;
  for (char& c : bytes) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte >= 'a' && byte <= 'z') c = static_cast<char>(byte - 'a' + 'A');
    else if (byte >= 0x80) c = static_cast<char>(cp437_capital(byte));
  }
  return true;
}

}  // namespace dugout

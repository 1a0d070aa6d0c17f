// Code page 437, the character set of the screen's cell bytes, as the
// characters a modern terminal can show. Every byte has a visible glyph,
// including 0x00-0x1F and 0x7F, so that no cell byte can ever reach the
// terminal as a control character.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dugout {

// The Unicode code point of the glyph of `byte`: never a C0 or C1 control.
char32_t cp437_to_unicode(std::uint8_t byte);

// A printable ASCII look-alike of `byte` (0x20..0x7E) for terminals that
// cannot show Unicode.
char cp437_to_ascii(std::uint8_t byte);

// The byte 0x80..0xFF whose glyph is `code_point`, or -1 when code page 437
// has no such character above ASCII. Used for typed keys: ASCII arrives as
// itself, and the glyphs of 0x00-0x1F and 0x7F stand for control bytes that
// a key must never become.
int unicode_to_cp437(char32_t code_point);

// The capital of a letter 0x80..0xFF where the page has it (0xA4, n with
// tilde, becomes 0xA5, N WITH TILDE; 0x82, e with acute, becomes 0x90);
// any other byte, ASCII included, as it is.
std::uint8_t cp437_capital(std::uint8_t byte);

// The bytes of a stored text as UTF-8, each byte by its code page 437
// glyph, as the screen shows it. Control bytes and escape sequences in a
// damaged file thereby become visible glyphs and never reach a terminal.
std::string display_text(std::string_view bytes);

}  // namespace dugout

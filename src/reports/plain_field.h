// A quick look at a stored 15-byte text field for the long exports: most
// texts are plain printable ASCII, which every format writes as its bytes,
// so only the others need a text's full treatment (glyphs, quotes,
// escapes, the formula guard).
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace dugout {

// A first character that a CSV field marks for a spreadsheet (see
// base/formula_guard.h), or that may begin such a mark.
inline bool starts_formula(char c) { return c == '=' || c == '+' || c == '-' || c == '@' || c == '\''; }

// True for a text that every export writes as its bytes: printable ASCII
// (0x20 to 0x7E, each byte its own glyph) without a comma, a double quote
// or a backslash, not starting with = + - @ (a spreadsheet's formula) or
// an apostrophe (which may stand before one), and without a blank at
// either end (which a CSV field quotes, as readers drop the blanks around
// a plain field).
inline bool plain_text(std::string_view bytes) {
  for (const char c : bytes)
    if (c < 0x20 || c >= 0x7F || c == ',' || c == '"' || c == '\\') return false;
  return bytes.empty() || (!starts_formula(bytes[0]) && bytes.front() != ' ' && bytes.back() != ' ');
}

// The length of the field's text (up to its NUL, at most 14 bytes) when
// the text is plain; -1 for any other. Reads 16 bytes from `field`, like
// name_key: the byte after the field must be readable, as it is inside a
// record.
inline int plain_field_length(const unsigned char* field) {
  constexpr unsigned kTextMost = 14;
#if defined(__SSE2__)
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field));
  // Signed bytes: 0x20 to 0x7E moved on by 0x60 are the bytes below -33,
  // and no other byte (0x80 to 0xFF neither) is.
  const __m128i printable = _mm_cmplt_epi8(_mm_add_epi8(bytes, _mm_set1_epi8(0x60)), _mm_set1_epi8(-33));
  const __m128i special = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(',')),
                                                    _mm_cmpeq_epi8(bytes, _mm_set1_epi8('"'))),
                                       _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\\')));
  // The first byte that is no plain text's (the NUL among them) ends the
  // text, when it is the NUL.
  const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(special, printable)));
  const unsigned length = static_cast<unsigned>(std::countr_zero(other | 1u << kTextMost));
  if (length < kTextMost && field[length] != 0) return -1;
  if (length == 0) return 0;
  // The first byte: a blank or a formula's mark, ' ' ' + - = @ (0x20 to
  // 0x40), by its bit; the last: a blank.
  constexpr std::uint64_t kMarks = 1u << 0 | 1u << ('\'' - ' ') | 1u << ('+' - ' ') | 1u << ('-' - ' ') |
                                   1u << ('=' - ' ') | std::uint64_t{1} << ('@' - ' ');
  const unsigned first = field[0] - 0x20u;  // the text's bytes are 0x20 and above
  if ((first < 64 && (kMarks >> first & 1)) || field[length - 1] == ' ') return -1;
  return static_cast<int>(length);
#else
  const auto* end = static_cast<const unsigned char*>(std::memchr(field, 0, kTextMost));
  const std::string_view text(reinterpret_cast<const char*>(field), end ? static_cast<std::size_t>(end - field) : kTextMost);
  return plain_text(text) ? static_cast<int>(text.size()) : -1;
#endif
}

}  // namespace dugout

// Quick looks at a record's fields for the league check: each only says
// whether a field is as the program writes it, so that the check works out
// what is wrong, in words, only for a field that is not.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "store/name_key.h"

namespace dugout {

struct FieldScan {
  NameKey key;             // the text, as the readers take it
  int length = 0;          // of the text
  bool has_end = false;    // a NUL in the field's 15 bytes
  bool controls = false;   // a byte below 0x20, or 0x7F, in the text
  bool high_bytes = false; // a byte above 127 in the text
};

// Reads 16 bytes from `field`, like name_key.
inline FieldScan scan_field(const unsigned char* field) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  FieldScan scan;
  scan.key = name_key(field, &scan.length);
  scan.has_end = scan.length < 14 || field[14] == 0;
  // The bytes past the text read as 'A', which is neither a control nor high.
  auto past_text = [](int text_bytes) { return text_bytes >= 8 ? 0 : ~0ull << (8 * text_bytes); };
  const std::uint64_t low = scan.key.low | (past_text(scan.length) & 0x4141414141414141ull);
  const std::uint64_t high = scan.key.high | (past_text(scan.length > 8 ? scan.length - 8 : 0) & 0x4141414141414141ull);
  auto below_space = [](std::uint64_t word) { return ((word - 0x20 * kOnes) & ~word & kHighBits) != 0; };
  auto has_delete = [](std::uint64_t word) {
    const std::uint64_t x = word ^ (0x7F * kOnes);
    return ((x - kOnes) & ~x & kHighBits) != 0;
  };
  scan.controls = below_space(low) || below_space(high) || has_delete(low) || has_delete(high);
  scan.high_bytes = ((low | high) & kHighBits) != 0;
  return scan;
}

// True when the field's text is "*", the mark of an empty row.
inline bool is_empty_mark(const unsigned char* field) {
  // The two bytes '*' and NUL in one compare.
  constexpr std::uint16_t kMark = std::endian::native == std::endian::little ? '*' : '*' << 8;
  std::uint16_t first;
  std::memcpy(&first, field, sizeof first);
  return first == kMark;
}

// The 16 values of a row, 64 bytes, looked at in four 16-byte loads where
// the processor has them: most rows of a record are empty rows, so these
// are the looks at most of a file's bytes.
inline constexpr std::size_t kRowValueBytes = 64;

// True when the 16 values at `values` are all +0.0.
inline bool values_all_zero(const unsigned char* values) {
#if defined(__SSE2__)
  auto part = [values](int k) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + 16 * k)); };
  const __m128i any = _mm_or_si128(_mm_or_si128(part(0), part(1)), _mm_or_si128(part(2), part(3)));
  return _mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xFFFF;
#else
  std::uint64_t any = 0;
  for (std::size_t b = 0; b < kRowValueBytes; b += 8) any |= load_u64_le(values + b);
  return any == 0;
#endif
}

// True when none of the 16 values at `values` is a NaN or an infinity: no
// value has all its exponent bits set.
inline bool values_finite(const unsigned char* values) {
  constexpr std::uint32_t kExponent = 0x7F800000u;
#if defined(__SSE2__)
  if constexpr (std::endian::native == std::endian::little) {
    const __m128i exponent = _mm_set1_epi32(static_cast<int>(kExponent));
    auto full = [&](int k) {
      const __m128i part = _mm_loadu_si128(reinterpret_cast<const __m128i*>(values + 16 * k));
      return _mm_cmpeq_epi32(_mm_and_si128(part, exponent), exponent);
    };
    const __m128i any = _mm_or_si128(_mm_or_si128(full(0), full(1)), _mm_or_si128(full(2), full(3)));
    return _mm_movemask_epi8(any) == 0;
  }
#endif
  bool finite = true;
  for (std::size_t at = 0; at < kRowValueBytes; at += 4) {
    const std::uint32_t bits = static_cast<std::uint32_t>(values[at]) | static_cast<std::uint32_t>(values[at + 1]) << 8 |
                               static_cast<std::uint32_t>(values[at + 2]) << 16 |
                               static_cast<std::uint32_t>(values[at + 3]) << 24;
    finite &= (bits & kExponent) != kExponent;
  }
  return finite;
}

// True for the texts of a row as the program writes a player's: a name of
// printable ASCII (0x20 to 0x7E) ended by its NUL, and a position ended by
// its NUL without control bytes. With finite values such a row needs no
// closer look (but for its name given twice in one game). Each reads 16
// bytes from its text field, like name_key.
inline bool plain_name(const unsigned char* field);
inline bool plain_text(const unsigned char* field);
inline bool plain_player_texts(const unsigned char* row) { return plain_name(row) && plain_text(row + 15); }

#if defined(__SSE2__)
// Bit b for byte b of the field's text: the bytes before its first NUL
// among the 15, or 0 when it has none.
inline unsigned text_bytes(__m128i field) {
  constexpr unsigned kFieldBytes = 0x7FFF;
  const unsigned ends = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(field, _mm_setzero_si128()))) & kFieldBytes;
  return ends == 0 ? 0 : (ends & (0u - ends)) - 1;
}
#endif

inline bool plain_name(const unsigned char* field) {
#if defined(__SSE2__)
  const __m128i name = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field));
  const unsigned text = text_bytes(name);
  // Signed bytes: 0x80 to 0xFF are below zero, neither printable ASCII
  // nor control bytes. An empty text (a NUL first) or none without its NUL is no name.
  const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(name, _mm_set1_epi8(0x1F)), _mm_cmplt_epi8(name, _mm_set1_epi8(0x7F)));
  return field[0] != 0 && text != 0 && (static_cast<unsigned>(_mm_movemask_epi8(printable)) & text) == text;
#else
  const FieldScan name = scan_field(field);
  return name.has_end && !name.controls && !name.high_bytes && name.length > 0;
#endif
}

// A position or a date as the program writes it: a text ended by its NUL
// (empty or not) without control bytes; bytes above 127 are letters.
inline bool plain_text(const unsigned char* field) {
#if defined(__SSE2__)
  const __m128i place = _mm_loadu_si128(reinterpret_cast<const __m128i*>(field));
  const unsigned text = text_bytes(place);
  const __m128i control = _mm_or_si128(_mm_cmpeq_epi8(_mm_min_epu8(place, _mm_set1_epi8(0x1F)), place),
                                       _mm_cmpeq_epi8(place, _mm_set1_epi8(0x7F)));
  // A text without its NUL is not plain; an empty one (a NUL first) is.
  return (field[0] == 0 || text != 0) && (static_cast<unsigned>(_mm_movemask_epi8(control)) & text) == 0;
#else
  const FieldScan place = scan_field(field);
  return place.has_end && !place.controls;
#endif
}

}  // namespace dugout

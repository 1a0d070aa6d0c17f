// A name field's text as two words: equal texts give equal keys, so a
// name is found by a hash and two compares instead of a scan of its bytes.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>

namespace dugout {

struct NameKey {
  std::uint64_t low = 0;   // text bytes 0 to 7, little-endian
  std::uint64_t high = 0;  // text bytes 8 to 13; the rest zero
  bool operator==(const NameKey&) const = default;
};

inline std::uint64_t load_u64_le(const unsigned char* at) {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
  return word;
}

// The key of the 15-byte field at `field` (16 bytes are read: the byte after
// the field must be readable, as it is inside a record). The text ends at
// the first NUL or after 14 bytes; whatever follows is masked off, since
// readers must ignore the bytes after the NUL.
inline NameKey name_key(const unsigned char* field, int* length = nullptr) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
  // Bytes 14 and 15 count as non-zero so that a text without a NUL stops at 14.
  constexpr std::uint64_t kPastText = 0xFFFF000000000000ull;
  // The lowest marked byte is the first zero byte (the marks above it may be wrong).
  auto first_zero = [](std::uint64_t word) { return (word - kOnes) & ~word & kHighBits; };
  auto keep_bytes = [](int n) { return n == 0 ? 0 : ~0ull >> (64 - 8 * n); };
  NameKey key{load_u64_le(field), load_u64_le(field + 8) | kPastText};
  int size = 14;
  if (const std::uint64_t zero = first_zero(key.low)) {
    size = std::countr_zero(zero) / 8;
    key.low &= keep_bytes(size);
    key.high = 0;
  } else if (const std::uint64_t zero_high = first_zero(key.high)) {
    const int in_high = std::countr_zero(zero_high) / 8;
    size = 8 + in_high;
    key.high &= keep_bytes(in_high);
  } else {
    key.high &= ~kPastText;
  }
  if (length) *length = size;
  return key;
}

// The key's hash in its top Bits bits, for a table of 2^Bits places. The
// result is 32 bits wide, so a wider hash is refused where it is asked for
// rather than cut to its low half.
template <int Bits>
inline std::uint32_t name_hash(const NameKey& key) {
  static_assert(Bits >= 1 && Bits <= 32, "a name's hash is at most 32 bits");
  const std::uint64_t mixed = key.low * 0x9E3779B97F4A7C15ull ^ (key.high + 0x632BE59BD9B4E019ull) * 0xC2B2AE3D27D4EB4Full;
  return static_cast<std::uint32_t>(mixed >> (64 - Bits));
}

// The key's text, as the field holds it.
inline std::string key_text(const NameKey& key, int length) {
  unsigned char bytes[16];
  for (int b = 0; b < 8; ++b) bytes[b] = static_cast<unsigned char>(key.low >> (8 * b));
  for (int b = 0; b < 8; ++b) bytes[8 + b] = static_cast<unsigned char>(key.high >> (8 * b));
  return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(length));
}

}  // namespace dugout

#include "base/cp437.h"

#include <array>

#include "base/utf8.h"

namespace dugout {

namespace {

// Glyphs of 0x00-0x1F: the blank of NUL, then the IBM PC's dingbats.
constexpr std::array<char32_t, 32> kLowGlyphs = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

constexpr char32_t kHouse = 0x2302;  // the glyph of 0x7F

// Glyphs of 0x80-0xFF: accented letters, box drawing, Greek and maths.
constexpr std::array<char32_t, 128> kHighGlyphs = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 0x80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 0x90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // 0xA0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // 0xB0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // 0xC0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // 0xD0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // 0xE0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // 0xF0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// ASCII look-alikes, in the same order as the glyph tables.
constexpr char kLowAscii[] = " oov***.#o#mfdd*><|!PS_|^v><L-^v";
constexpr char kHighAscii[] =
    "CueaaaaceeeiiiAA"
    "EaAooouuyOUcLYPf"
    "aiounNao?--//!<>"
    "###|++++++|+++++"
    "++++-++++++++=++"
    "+++++++++++#####"
    "aBGpSsutFOOd8fen"
    "=+><||/~o..vn2# ";
static_assert(sizeof kLowAscii == 32 + 1 && sizeof kHighAscii == 128 + 1);

// Letters people type that look the same as a code page 437 glyph but have
// their own code points (Greek beta and mu, the ohm sign).
struct Alias {
  char32_t code_point;
  std::uint8_t byte;
};
constexpr std::array<Alias, 3> kAliases = {{{0x03B2, 0xE1}, {0x03BC, 0xE6}, {0x2126, 0xEA}}};

}  // namespace

char32_t cp437_to_unicode(std::uint8_t byte) {
  if (byte < 0x20) return kLowGlyphs[byte];
  if (byte == 0x7F) return kHouse;
  if (byte < 0x80) return byte;
  return kHighGlyphs[byte - 0x80u];
}

char cp437_to_ascii(std::uint8_t byte) {
  if (byte < 0x20) return kLowAscii[byte];
  if (byte == 0x7F) return '^';
  if (byte < 0x80) return static_cast<char>(byte);
  return kHighAscii[byte - 0x80u];
}

int unicode_to_cp437(char32_t code_point) {
  for (std::size_t i = 0; i < kHighGlyphs.size(); ++i)
    if (kHighGlyphs[i] == code_point) return static_cast<int>(0x80 + i);
  for (const Alias& alias : kAliases)
    if (alias.code_point == code_point) return alias.byte;
  return -1;
}

std::string display_text(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char byte : bytes) {
    const auto b = static_cast<std::uint8_t>(byte);
    // Printable ASCII is its own glyph; only the rest needs the table.
    if (b >= 0x20 && b < 0x7F)
      out += byte;
    else
      append_utf8(out, cp437_to_unicode(b));
  }
  return out;
}

std::uint8_t cp437_capital(std::uint8_t byte) {
  if (byte < 0x80) return byte;
  const char32_t letter = cp437_to_unicode(byte);
  char32_t capital = letter;
  // The small letters of the page: Latin-1's and Greek's, each 0x20 above its capital.
  if ((letter >= 0xE0 && letter <= 0xFE && letter != 0xF7) || (letter >= 0x3B1 && letter <= 0x3C9 && letter != 0x3C2))
    capital = letter - 0x20;
  const int found = capital == letter ? -1 : unicode_to_cp437(capital);
  return found < 0 ? byte : static_cast<std::uint8_t>(found);
}

}  // namespace dugout

// How a cell attribute (DOS colours: bits 0-3 foreground, 4-6 background)
// looks on a terminal with a given number of colours.
#pragma once

#include <cstdint>

namespace dugout {

// The ANSI palette index of DOS colour 0..15. DOS counts blue as 1 and red
// as 4, ANSI the other way round (and likewise cyan and brown/yellow); the
// bright half (8..15) keeps its place.
int dos_to_ansi(int dos_colour);

struct CellStyle {
  int foreground = 7;  // ANSI palette index; -1 with no colours
  int background = 0;
  bool bold = false;     // stands in for a bright foreground
  bool reverse = false;  // stands in for a background without colours
  bool operator==(const CellStyle&) const = default;
};

// With 16 or more colours every DOS colour has its own palette entry. With 8,
// bright foregrounds become bold (most 8-colour terminals also brighten bold
// text), so white on blue stays readable. Without colours a light
// background becomes reverse video and a bright foreground bold.
CellStyle cell_style(std::uint8_t attr, int colours);

}  // namespace dugout

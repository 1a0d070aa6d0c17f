/*
 * Turns a DOS attribute byte into palette indexes and flags, falling back to bold and reverse as
 * the terminal's colours run out.
 */
#include "console/colour_map.h"

namespace dugout {

int dos_to_ansi(int dos_colour) {
  // Swap bits 0 and 2: blue (1) <-> red (4), cyan (3) <-> brown (6).
  int low = dos_colour & 7;
  // Brown 6 (110) becomes 3 (011); bit 3 is added back below, so 9 becomes 12.
  int swapped = ((low & 1) << 2) | (low & 2) | ((low & 4) >> 2);
  return (dos_colour & 8) | swapped;
}

CellStyle cell_style(std::uint8_t attr, int colours) {
  int foreground = attr & 0x0F;
  int background = (attr >> 4) & 0x07;  // bit 7 (blink) is not shown
  CellStyle style;
  if (colours >= 16) {
    style.foreground = dos_to_ansi(foreground);
    style.background = dos_to_ansi(background);
  } else if (colours >= 8) {
    // With 8 colours, 0x1F gives foreground 7, background 4 and bold.
    style.foreground = dos_to_ansi(foreground & 7);
    style.background = dos_to_ansi(background);
    style.bold = (foreground & 8) != 0;
  } else {
    style.foreground = style.background = -1;
    style.bold = (foreground & 8) != 0;
    // Any background but black reverses, dark blue included.
    style.reverse = background != 0;
  }
  return style;
}

}  // namespace dugout

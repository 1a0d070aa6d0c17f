// How a terminal shows the title's graphics page. A text terminal cannot show
// pixels, so a back end's show_bitmap draws one of these instead, blue on
// light grey: braille cells where the terminal speaks UTF-8 and the stroked
// fonts were there to draw the texts, the plain-text title otherwise.
#pragma once

#include <string>
#include <vector>

#include "console/terminal.h"

namespace dugout {

// The page as 25 UTF-8 rows of 80 braille cells (U+2800..U+28FF), each cell
// 2 x 4 dots, so that the whole page fits the 80 x 25 screen. A page of
// 640 x 200 gives every dot a block of 4 x 2 pixels; a smaller page gives
// every dot one pixel (cells past its edge stay blank). A dot is raised when
// any pixel of its block differs from the background, the colour most of the
// page's pixels have. Pure: depends on nothing but the page.
std::vector<std::string> braille_rows(const Bitmap& page);

// What a UTF-8 terminal shows of the open page: its braille rows, with the
// texts too small for braille dots (the credit, "HIT ANY KEY") written over
// them as plain characters, so that every text of the title can be read.
std::vector<std::string> title_rows(const Bitmap& page);

// The texts and rectangles drawn on the open graphics page, laid out in
// plain ASCII as 25 rows of exactly 80 characters: each text centred on the
// column of its point, on the row nearest to its point, each rectangle as a
// frame of '+', '-' and '|'. All blank when no graphics page is open.
std::vector<std::string> plain_title_rows();

// Whether the stroked fonts could be loaded, so that the open page holds its
// texts; without them only plain_title_rows() shows the texts.
bool stroked_fonts_available();

}  // namespace dugout

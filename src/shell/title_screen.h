// The title page: a blue, thick-lined rectangle on light grey around
// "DUGOUT I" over "BASEBALL", the credit line and "HIT ANY KEY".
#pragma once

namespace dugout {

inline constexpr char kCredit[] = "A STATISTICS KEEPER FOR THE AMATEUR LEAGUE";

// Opens the graphics page and draws the title on it; the caller waits for
// the key and closes graphics.
void draw_title_page();

}  // namespace dugout

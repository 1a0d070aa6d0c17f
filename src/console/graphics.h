// The graphics calls the title screen is drawn with: a 640 x 200, 16-colour
// page with stroked (Hershey) fonts. While graphics is open the console's key
// wait shows this page instead of the text screen (see title_page.h for how a
// terminal shows it); textmode or closegraph give the screen back to text.
//
// Coordinates are pixels from the page's top left corner; anything drawn
// past the page's edges is cut off. Calls other than initgraph and
// detectgraph do nothing to the page while graphics is closed.
#pragma once

namespace dugout {

// Opens the page, cleared to colour 0, with the defaults: colour 15, thin
// solid lines, left/top justified font-0 text at scale 1. Every driver and
// mode gives the same page (driver 0 asks detectgraph first and is told its
// answer); the path is not used, the fonts come from hershey-fonts-data.
void initgraph(int* driver, int* mode, const char* path);
// The best the terminal can show: driver 3 (EGA), mode 0 (640 x 200).
void detectgraph(int* driver, int* mode);
// Drops the page; the console shows the text screen again. Idempotent.
void closegraph();

// Horizontal 0 left, 1 centre, 2 right of the point; vertical 0 baseline on
// the point, 1 centred on it, 2 capitals' top on it.
void settextjustify(int horizontal, int vertical);
// Font 1 is the triplex stroked font (Hershey rowmant, capitals 21 pixels
// high at scale 1); every other font is the small stroked font (rowmans,
// capitals 7 pixels high). Direction is not used: text runs left to right.
// Size 0 scales by setusercharsize; sizes 1 to 10 scale by size / 4.
void settextstyle(int font, int direction, int char_size);
// Scale factors mult / div across and down, relative to the font's own size;
// each call replaces the previous ones. A divisor below 1 or a negative
// multiplier leaves the factors as they were.
void setusercharsize(int mult_x, int div_x, int mult_y, int div_y);
// Width of the text (the glyphs' advances, side bearings included) and
// height of the font's capitals, in pixels at the current font and scale;
// 0 when the stroked fonts could not be loaded.
int textwidth(const char* text);
int textheight(const char* text);

// Turns every pixel of the previous background colour into this one and
// makes it the background (colours 0..15, higher bits ignored).
void setbkcolor(int colour);
void setcolor(int colour);
// Thickness 3 draws lines 3 pixels wide, anything else 1; every style is
// drawn solid. Text strokes are always 1 pixel wide.
void setlinestyle(int style, unsigned pattern, int thickness);
void rectangle(int left, int top, int right, int bottom);
// Strokes the text at the current font, scale, justification and colour;
// without the fonts only plain_title_rows() shows it.
void outtextxy(int x, int y, const char* text);

}  // namespace dugout

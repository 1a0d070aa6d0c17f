#include "shell/title_screen.h"

#include "console/graphics.h"

namespace dugout {

void draw_title_page() {
  int driver = 3, mode = 0;  // EGA, 640 x 200, 16 colours
  initgraph(&driver, &mode, "");
  settextjustify(1, 1);
  // The title is scaled to come out 400 pixels wide and 50 high whatever
  // the triplex font's own size.
  setusercharsize(1, 1, 1, 1);
  settextstyle(1, 0, 0);
  int width = textwidth("DUGOUT I");
  int height = textheight("DUGOUT I");
  setusercharsize(400, width, 50, height);
  setbkcolor(7);
  setcolor(1);
  setlinestyle(0, 1, 3);
  rectangle(100, 30, 550, 120);
  outtextxy(325, 69, "DUGOUT I");
  setusercharsize(1, 1, 1, 2);
  outtextxy(325, 105, "BASEBALL");
  settextstyle(2, 0, 0);
  setusercharsize(2, 1, 2, 2);
  outtextxy(325, 125, kCredit);
  setusercharsize(2, 1, 1, 2);
  outtextxy(325, 175, "HIT ANY KEY");
}

}  // namespace dugout

// TEMPORARY placeholder until the title graphics are built.
#include "console/graphics.h"

void initgraph(int*, int*, const char*) {}
void detectgraph(int* driver, int* mode) { *driver = 0; *mode = 0; }
void closegraph() {}
void settextjustify(int, int) {}
void settextstyle(int, int, int) {}
void setusercharsize(int, int, int, int) {}
int textwidth(const char*) { return 1; }
int textheight(const char*) { return 1; }
void setbkcolor(int) {}
void setcolor(int) {}
void setlinestyle(int, unsigned, int) {}
void rectangle(int, int, int, int) {}
void outtextxy(int, int, const char*) {}

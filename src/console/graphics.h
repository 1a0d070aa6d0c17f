// The graphics calls the title screen is drawn with: a 640 x 200, 16-colour
// page with stroked (Hershey) fonts. While graphics is open the console's key
// wait shows this page instead of the text screen.
#pragma once

void initgraph(int* driver, int* mode, const char* path);
void detectgraph(int* driver, int* mode);
void closegraph();
void settextjustify(int horizontal, int vertical);
void settextstyle(int font, int direction, int char_size);
void setusercharsize(int mult_x, int div_x, int mult_y, int div_y);
int textwidth(const char* text);
int textheight(const char* text);
void setbkcolor(int colour);
void setcolor(int colour);
void setlinestyle(int style, unsigned pattern, int thickness);
void rectangle(int left, int top, int right, int bottom);
void outtextxy(int x, int y, const char* text);

// The few pieces every dialog is built from: the framed screen, coloured
// boxes, the input field, the yes/no prompt, the notice and the menu choice.
#pragma once

namespace dugout {

// Colour roles of the five attributes the program uses.
inline constexpr int kFrameAttr = 0x71;   // blue on light grey: the framed screen
inline constexpr int kMenuAttr = 0x1F;    // white on blue: menu boxes
inline constexpr int kPromptAttr = 0x2F;  // white on green: prompts and entry forms
inline constexpr int kNoticeAttr = 0x4F;  // white on red: notices and second confirmations
inline constexpr int kReportAttr = 0x70;  // black on light grey: report pages

// Draws the framed screen over rows 1 to 24 (row 25 untouched) and leaves the
// whole-screen window, attribute 0x71 and the cursor at column 1 of row 25.
void clear_scr();

// Sets the attribute and the window of a box and writes `text` from its
// column 1, row 1.
void prompt_box(int attr, int left, int top, int right, int bottom, const char* text);

// Input field of capacity `capacity` (it accepts capacity - 1 characters) at
// (x, y) of the current window, read again while the answer is empty. The
// answer, as typed, is copied into `answer` (room for capacity bytes).
void input_field(int x, int y, int capacity, char* answer);

// One-character answer at (x, y) of the current window, read again while empty.
char yes_no(int x, int y);
inline bool is_yes(char answer) { return answer == 'Y' || answer == 'y'; }
inline bool is_no(char answer) { return answer == 'N' || answer == 'n'; }

// Notice: attribute 0x4F, `message` at column 1 of row `row` of the current
// window, then a wait for one key.
void notice(int row, const char* message);

// The menu choice: the first character of the next non-empty line of the
// standard-input stream, read with the cursor at (x, y) of the current
// window; the rest of that line (at most 79 characters) is read and thrown
// away through an 80-byte buffer.
int read_menu_choice(int x, int y);

}  // namespace dugout

// The entry form both game entries type their counts into: a fixed set of
// label lines in a white-on-green box, one count per row, the invalid-count
// notice over two rows, and the save question on the last line.
#pragma once

namespace dugout {

inline constexpr int kFormWidth = 26;

struct FormLayout {
  int left, top, right, bottom;  // the box, in screen coordinates
  const char* const* lines;      // label lines; the first is the header row, the last the save line
  int line_count;
  const char* tail;           // completes a label line to the form width
  int first_label_line;       // line index drawn on box row first_label_row
  int first_label_row;        // box row of the first label line
  int first_count_line;       // label line of the first count
  int count_column;           // where a count is typed and echoed
  const char* invalid_top;    // the notice, on the count's row ...
  const char* invalid_bottom; // ... and on the row below it
  int save_column;            // where the save answer is typed
};

// Box row of label line `line`.
inline int form_row(const FormLayout& form, int line) {
  return form.first_label_row + line - form.first_label_line;
}

// Sets the form's attribute and box; the caller writes the header rows.
void open_form(const FormLayout& form);

// Draws label lines first_label_line to the save line.
void draw_form_body(const FormLayout& form);

// Writes the text of a name field at (x, y) of the form.
void put_name(int x, int y, const char* field);

// Draws label line `line` on its row as the body drew it: with the tail, or
// alone when it is the save line.
void draw_form_line(const FormLayout& form, int line);

// Reads `count` counts into temp_data, the first on the row of
// first_count_line, each asked again after the invalid-count notice until
// it is valid, and each echoed "%4.0lf" once taken.
void read_form_counts(const FormLayout& form, float* temp_data, int count);

// The save question: true unless the answer is "n" or "N".
bool form_saves(const FormLayout& form);

}  // namespace dugout

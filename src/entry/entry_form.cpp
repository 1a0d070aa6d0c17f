/*
 * Draws and runs a form described by a FormLayout, which holds its texts and positions, so that
 * different entries share this code. A caller opens the box, writes its own header rows, draws the
 * body, reads the counts and then asks whether to save. Positions after open_form are relative to
 * the box it sets, so it must come first.
 */
#include "entry/entry_form.h"

#include "console/console.h"
#include "dialogs/idioms.h"
#include "entry/number_field.h"
#include "model/name_field.h"

namespace dugout {

namespace {
int save_line(const FormLayout& form) { return form.line_count - 1; }
}  // namespace

void draw_form_line(const FormLayout& form, int line) {
  textattr(kPromptAttr);
  gotoxy(1, form_row(form, line));
  cputs(form.lines[line]);
  // The save line is complete in itself; a tail would run past the box width.
  if (line != save_line(form)) cputs(form.tail);
}

void open_form(const FormLayout& form) {
  textattr(kPromptAttr);
  window(form.left, form.top, form.right, form.bottom);
}

void put_name(int x, int y, const char* field) {
  gotoxy(x, y);
  const std::string_view text = name_text(field);
  cprintf("%.*s", static_cast<int>(text.size()), text.data());
}

void draw_form_body(const FormLayout& form) {
  for (int line = form.first_label_line; line < form.line_count; ++line) draw_form_line(form, line);
}

void read_form_counts(const FormLayout& form, float* temp_data, int count) {
  for (int k = 0; k < count; ++k) {
    const int line = form.first_count_line + k;
    const int row = form_row(form, line);
    for (;;) {
      textattr(kPromptAttr);
      gotoxy(form.count_column, row);
      Count typed = read_count();
      if (typed.valid) {
        // Stored only once valid, so an invalid try leaves the slot as it was.
        temp_data[k] = typed.value;
        // The label is written again and the count echoed right-aligned in four columns, so 7
        // appears as three blanks and a 7.
        gotoxy(1, row);
        cputs(form.lines[line]);
        gotoxy(form.count_column, row);
        cprintf("%4.0lf", static_cast<double>(typed.value));
        break;
      }
      // Both notice texts are exactly as wide as the box, so the second one
      // starts on the next row by itself.
      textattr(kNoticeAttr);
      gotoxy(1, row);
      cputs(form.invalid_top);
      cputs(form.invalid_bottom);
      wait_for_key();
      draw_form_line(form, line);
      // The notice covered the next row too. That line exists even for the last count, because at
      // least the save line follows it.
      draw_form_line(form, line + 1);
    }
  }
}

bool form_saves(const FormLayout& form) {
  textattr(kPromptAttr);
  return !is_no(yes_no(form.save_column, form_row(form, save_line(form))));
}

}  // namespace dugout

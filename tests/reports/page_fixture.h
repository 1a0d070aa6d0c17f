// Builders for hand-filled team pages, as a load leaves them.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "model/globals.h"
#include "model/name_field.h"

namespace dugout {

inline void empty_page_row(int r) {
  name_copy(current_page.name[r], "*");
  name_copy(current_page.position[r], "*");
  name_copy(current_page.lteam[r], "");
  for (int c = 0; c < kStats; ++c) current_page.data[c][r] = 0.0f;
}

// All 50 rows empty, as a load leaves a page before it fills it.
inline void blank_page() {
  for (int r = 0; r < kRows; ++r) empty_page_row(r);
}

inline void set_row(int r, const char* player, const char* pos, std::vector<std::pair<int, float>> values,
                    const char* team = "") {
  name_copy(current_page.name[r], player);
  name_copy(current_page.position[r], pos);
  name_copy(current_page.lteam[r], team);
  for (int c = 0; c < kStats; ++c) current_page.data[c][r] = 0.0f;
  for (auto [column, value] : values) current_page.data[column][r] = value;
}

// The names of rows 0 to n - 1, joined by blanks.
inline std::string page_names(int n) {
  std::string out;
  for (int r = 0; r < n; ++r) {
    if (r) out += ' ';
    out += std::string(name_text(current_page.name[r]));
  }
  return out;
}

}  // namespace dugout

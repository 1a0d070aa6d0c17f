// Helpers of the report tests: a terminal that keeps a copy of every screen
// it is asked to show (one per key wait, so one per report page), and
// builders for hand-filled team pages.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "model/globals.h"
#include "model/name_field.h"

namespace dugout {

class RecordingTerminal : public Terminal {
 public:
  RecordingTerminal(std::string keys, std::vector<Screen>* shown, std::vector<std::pair<int, int>>* cursors)
      : keys_(std::move(keys)), shown_(shown), cursors_(cursors) {}
  void show(const Screen& screen, int x, int y) override {
    shown_->push_back(screen);
    if (cursors_) cursors_->emplace_back(x, y);
  }
  int read_key() override {
    if (next_ >= keys_.size()) return kKeyEnd;
    char key = keys_[next_++];
    return key == '\n' ? kKeyEnter : static_cast<unsigned char>(key);
  }

 private:
  std::string keys_;
  std::size_t next_ = 0;
  std::vector<Screen>* shown_;
  std::vector<std::pair<int, int>>* cursors_;
};

// Installs a recording terminal that will deliver `keys`; the screens shown
// go into *shown and, when asked for, the cursor of each into *cursors.
inline void record_screens(const std::string& keys, std::vector<Screen>* shown,
                           std::vector<std::pair<int, int>>* cursors = nullptr) {
  console_init(std::make_unique<RecordingTerminal>(keys, shown, cursors));
}

inline void empty_page_row(int r) {
  name_copy(name[r], "*");
  name_copy(position[r], "*");
  name_copy(lteam[r], "");
  for (int c = 0; c < kStats; ++c) data[c][r] = 0.0f;
}

// All 50 rows empty, as a load leaves a page before it fills it.
inline void blank_page() {
  for (int r = 0; r < kRows; ++r) empty_page_row(r);
}

inline void set_row(int r, const char* player, const char* pos, std::vector<std::pair<int, float>> values,
                    const char* team = "") {
  name_copy(name[r], player);
  name_copy(position[r], pos);
  name_copy(lteam[r], team);
  for (int c = 0; c < kStats; ++c) data[c][r] = 0.0f;
  for (auto [column, value] : values) data[column][r] = value;
}

// The names of rows 0 to n - 1, joined by blanks.
inline std::string page_names(int n) {
  std::string out;
  for (int r = 0; r < n; ++r) {
    if (r) out += ' ';
    out += std::string(name_text(name[r]));
  }
  return out;
}

}  // namespace dugout

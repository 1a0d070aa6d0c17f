// A terminal for the screen tests that keeps a copy of every screen it is
// asked to show (one per key wait, so one per report page).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"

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

}  // namespace dugout

// One write a frame. ncurses flushes its output at every cursor movement
// of a refresh, so a screen would reach the terminal in dozens of small
// writes, each a partial frame the terminal may show. While a refresh runs,
// standard output is pointed at a file in memory; what ncurses wrote there
// then goes to the terminal in one write, the same bytes in the same order.
#pragma once

#include <functional>
#include <string>

namespace dugout {

class FrameCapture {
 public:
  // Takes a second descriptor of standard output (the terminal) and a
  // memory file; without either, frames go out as ncurses writes them.
  FrameCapture();
  ~FrameCapture();
  FrameCapture(const FrameCapture&) = delete;
  FrameCapture& operator=(const FrameCapture&) = delete;

  // A descriptor of the terminal that stays so while a frame is captured:
  // for what must reach it whenever it comes (a crash's restore).
  int terminal() const;
  // Runs `refresh` with standard output on the memory file, then sends what
  // it wrote to the terminal in one write.
  void send(const std::function<void()>& refresh);

 private:
  int terminal_ = -1;
  int memory_ = -1;
  std::string frame_;
};

}  // namespace dugout

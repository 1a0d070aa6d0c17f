// A line on standard error that tells how far a long import has got, kept
// on one line by a carriage return, and only when standard error is a
// terminal (a log file or a pipe gets the summary alone).
#pragma once

#include <cstddef>
#include <string>

namespace dugout {

class ProgressLine {
 public:
  // Shown on `fd` when it is a terminal and `wanted`.
  ProgressLine(int fd, bool wanted);
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Lines read so far: shown from kShownFrom lines on, every kStep lines.
  void lines_read(long lines);
  void teams_written(int done, int total);
  // Blanks the line, so that what comes next starts on a clean one.
  void clear();

  static constexpr long kShownFrom = 5000;
  static constexpr long kStep = 4096;

 private:
  void show(const std::string& text);
  int fd_;
  bool on_;
  std::size_t shown_ = 0;  // width of the text on the line
};

}  // namespace dugout

/*
 * Writes a status text over itself on one terminal line, keeping the width last shown so that a
 * shorter text or a clear can blank the rest.
 */
#include "import_tool/progress_line.h"

#include <unistd.h>

namespace dugout {

ProgressLine::ProgressLine(int fd, bool wanted) : fd_(fd), on_(wanted && ::isatty(fd) != 0) {}

ProgressLine::~ProgressLine() { clear(); }

void ProgressLine::show(const std::string& text) {
  if (!on_) return;
  // Carriage return, the text, blanks over what a longer text left.
  std::string line = "\r" + text;
  if (text.size() < shown_) line.append(shown_ - text.size(), ' ');
  shown_ = text.size();
  (void)!::write(fd_, line.data(), line.size());
}

void ProgressLine::lines_read(long lines) {
  // With a start of 5000 and a step of 4096, the first count shown is 8192.
  if (lines >= kShownFrom && lines % kStep == 0) show("dugout-import: " + std::to_string(lines) + " lines read");
}

void ProgressLine::teams_written(int done, int total) {
  // Silent unless the reading has already put a line up.
  if (shown_ > 0) show("dugout-import: " + std::to_string(done) + " of " + std::to_string(total) + " team files written");
}

void ProgressLine::clear() {
  if (!on_ || shown_ == 0) return;
  std::string line = "\r" + std::string(shown_, ' ') + "\r";
  shown_ = 0;
  (void)!::write(fd_, line.data(), line.size());
}

}  // namespace dugout

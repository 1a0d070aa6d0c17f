/*
 * Wraps two sentences separately to the terminal's width, then cuts the result to its height.
 */
#include "console/size_notice.h"

#include <sstream>

#include "console/screen.h"

namespace dugout {

namespace {

void add_wrapped(const std::string& text, std::size_t width, std::vector<std::string>& lines) {
  std::istringstream words(text);
  std::string word;
  std::string line;
  while (words >> word) {
    if (word.size() > width) word.resize(width);
    // The 1 is the joining blank: at width 10, "Dugout" and "needs" would take 12, so "needs"
    // starts a new line.
    if (!line.empty() && line.size() + 1 + word.size() > width) {
      lines.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) lines.push_back(line);
}

}  // namespace

std::vector<std::string> size_notice_lines(int columns, int rows) {
  std::vector<std::string> lines;
  // Keeps a negative size from becoming a huge size_t below.
  if (columns < 1 || rows < 1) return lines;
  auto width = static_cast<std::size_t>(columns);
  add_wrapped("Dugout needs a terminal of at least " + std::to_string(kScreenColumns) + " x " +
                  std::to_string(kScreenRows) + " characters",
              width, lines);
  add_wrapped("(this one is " + std::to_string(columns) + " x " + std::to_string(rows) + ")", width, lines);
  // Lines go from the end, so the current size is lost first.
  if (lines.size() > static_cast<std::size_t>(rows)) lines.resize(static_cast<std::size_t>(rows));
  return lines;
}

}  // namespace dugout

// Problems, in input order, one line each: "FILE:LINE: column X: what".
// The first kShownProblems are told; the rest only counted, so that an
// input of a million bad lines is told in a screenful.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

#include "import_tool/import_plan.h"

namespace dugout {

class ProblemList {
 public:
  static constexpr std::size_t kShownProblems = 100;
  // `mark` goes before each: "" for a problem, "warning: " for a warning.
  explicit ProblemList(const ImportPlan& plan, std::string mark = "") : plan_(plan), mark_(std::move(mark)) {}
  void add(LineRef where, const std::string& column, const std::string& what) {
    if (++count_ > kShownProblems) return;
    text_ += plan_.sources[where.source] + ":" + std::to_string(where.line) + ": ";
    text_ += mark_;
    if (!column.empty()) text_ += "column " + column + ": ";
    text_ += what + "\n";
  }
  // Problems past those told, counted alone.
  void add_untold(std::size_t count) { count_ += count; }
  std::size_t count() const { return count_; }
  std::string text() const {
    if (count_ <= kShownProblems) return text_;
    return text_ + "... and " + std::to_string(count_ - kShownProblems) + " more" + (mark_.empty() ? "" : " warnings") +
           "\n";
  }

 private:
  const ImportPlan& plan_;
  std::string mark_;
  std::string text_;
  std::size_t count_ = 0;
};

}  // namespace dugout

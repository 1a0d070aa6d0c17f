#include "base/fatal.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace dugout {

namespace {

// The interactive program's texts are lines ("Can't open index file.\n");
// the line end is the writer's to add.
std::string without_line_end(const std::string& message) {
  return !message.empty() && message.back() == '\n' ? message.substr(0, message.size() - 1) : message;
}

}  // namespace

FatalError::FatalError(const std::string& message, std::string file_and_cause, std::string what_became)
    : std::runtime_error(without_line_end(message)),
      detail(std::move(file_and_cause)),
      league(std::move(what_became)) {}

void fail(const std::string& message) { throw FatalError(message); }

void fail_on(const std::string& message, const std::string& detail) { throw FatalError(message, detail); }

void fail_on_errno(const std::string& message, const std::string& doing, const std::string& file) {
  const int cause = errno;
  fail_on(message, "cannot " + doing + " " + file + ": " + std::strerror(cause));
}

}  // namespace dugout

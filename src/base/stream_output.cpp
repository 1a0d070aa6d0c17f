/*
 * Gathers text in one block and hands it on, in order, to a sink, a string or a descriptor,
 * whichever the constructor set. Appended text stays in the block until more needs the room or a
 * flush asks for it. Both ways lead through drain to put, which picks the destination.
 */
#include "base/stream_output.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "base/file_descriptor.h"

namespace dugout {

bool write_whole(std::FILE* stream, const std::string& text) {
  if (!text.empty() && std::fwrite(text.data(), 1, text.size(), stream) != text.size()) return false;
  return std::fflush(stream) == 0;
}

StreamOutput::StreamOutput(int fd, std::string failure)
    : fd_(fd), failure_(std::move(failure)), buffer_(new char[kBlock]) {}

StreamOutput::StreamOutput(std::string& into) : into_(&into), into_start_(into.size()), buffer_(new char[kBlock]) {}

StreamOutput::StreamOutput(Sink sink) : sink_(std::move(sink)), buffer_(new char[kBlock]) {}

StreamOutput::~StreamOutput() = default;

void StreamOutput::drain() {
  // Emptied before put, which may throw: the bytes of a failed write are dropped, not sent again
  // by a later drain.
  const std::size_t held = std::exchange(used_, 0);
  if (held == 0) return;
  put(std::string_view(buffer_.get(), held));
}

void StreamOutput::put(std::string_view bytes) {
  if (sink_) {
    sink_(bytes);
  } else if (into_) {
    into_->append(bytes);
  } else if (!write_all(fd_, bytes.data(), bytes.size())) {
    throw OutputFailure(failure_, errno);
  }
  written_ += bytes.size();
}

void StreamOutput::flush() { drain(); }

void StreamOutput::write_through(std::string_view bytes) {
  drain();
  if (!bytes.empty()) put(bytes);
}

void StreamOutput::discard() {
  used_ = 0;
  if (into_) into_->resize(into_start_);
}

void StreamOutput::append_long(std::string_view text) {
  while (!text.empty()) {
    if (used_ == kBlock) drain();
    // With 65,000 bytes held, 1,000 more go in as 536, a drain, then 464; a block filled exactly
    // stays held.
    const std::size_t part = std::min(text.size(), kBlock - used_);
    std::memcpy(buffer_.get() + used_, text.data(), part);
    used_ += part;
    text.remove_prefix(part);
  }
}

}  // namespace dugout

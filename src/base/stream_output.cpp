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

StreamOutput::~StreamOutput() = default;

void StreamOutput::drain() {
  if (used_ == 0) return;
  if (into_) {
    into_->append(buffer_.get(), used_);
  } else if (!write_all(fd_, buffer_.get(), used_)) {
    used_ = 0;
    throw OutputFailure(failure_, errno);
  }
  written_ += used_;
  used_ = 0;
}

void StreamOutput::flush() { drain(); }

void StreamOutput::discard() {
  used_ = 0;
  if (into_) into_->resize(into_start_);
}

void StreamOutput::append_long(std::string_view text) {
  while (!text.empty()) {
    if (used_ == kBlock) drain();
    const std::size_t part = std::min(text.size(), kBlock - used_);
    std::memcpy(buffer_.get() + used_, text.data(), part);
    used_ += part;
    text.remove_prefix(part);
  }
}

}  // namespace dugout

// The output of a command-line tool: text that must not look whole when it
// was cut short, and a long report written as it is made.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "base/fatal.h"

namespace dugout {

// Writes and flushes `text`; false when either fails (a full disk, a closed
// pipe), so that the caller can say so.
bool write_whole(std::FILE* stream, const std::string& text);

// A report made record by record into one buffer of kBlock bytes, reused:
// whenever a record leaves it full it goes out to the descriptor (or onto
// the end of a string), so memory stays the same however long the report.
// A write that fails (a full disk, a closed pipe) throws OutputFailure, so
// that the report stops there instead of making the rest for nobody, and
// the run ends as on any other failure.
class StreamOutput {
 public:
  static constexpr std::size_t kBlock = 64 * 1024;
  // The most that room() hands out at once: a few records' worth.
  static constexpr std::size_t kMostRoom = 16 * 1024;

  // `failure` is the message of the OutputFailure a failed write throws.
  StreamOutput(int fd, std::string failure);
  // Collects the whole report in `into`, for tests and for callers that
  // want it in memory.
  explicit StreamOutput(std::string& into);
  // Hands each block to `sink` as it fills (and at flush()): a part of a
  // report made beside others, which its maker puts in its place. What
  // the sink throws stops the report as a failed write does.
  using Sink = std::function<void(std::string_view bytes)>;
  explicit StreamOutput(Sink sink);
  ~StreamOutput();
  StreamOutput(const StreamOutput&) = delete;
  StreamOutput& operator=(const StreamOutput&) = delete;

  void append(std::string_view text) {
    if (text.size() > kBlock - used_) {
      append_long(text);
      return;
    }
    std::memcpy(buffer_.get() + used_, text.data(), text.size());
    used_ += text.size();
  }
  void append(char c) {
    if (used_ == kBlock) drain();
    buffer_[used_++] = c;
  }
  // Room for at most `most` bytes (no more than kMostRoom) after what is
  // held; commit() gives back the end of what was written there.
  char* room(std::size_t most) {
    if (most > kBlock - used_) drain();
    return buffer_.get() + used_;
  }
  void commit(char* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }

  // Writes out what is held.
  void flush();
  // What is held, then `bytes` straight from where they lie, without a copy
  // into the block: for blocks made elsewhere.
  void write_through(std::string_view bytes);
  // Forgets what has not reached its reader: the bytes held, and for a
  // string all that was collected in it (it is read only at the end). A
  // report that fails before its first block went out leaves no part of
  // itself behind.
  void discard();
  // The bytes held, not yet written out.
  std::string_view held() const { return {buffer_.get(), used_}; }
  // Bytes written out so far (not those still held).
  std::size_t written() const { return written_; }

 private:
  void drain();
  void put(std::string_view bytes);
  void append_long(std::string_view text);

  int fd_ = -1;
  std::string failure_;
  Sink sink_;
  std::string* into_ = nullptr;
  std::size_t into_start_ = 0;  // the size of `into` before the report
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  std::size_t written_ = 0;
};

// What StreamOutput throws when its descriptor takes no more.
struct OutputFailure : FatalError {
  OutputFailure(const std::string& message, int error_number) : FatalError(message), error(error_number) {}
  int error;  // errno of the failed write
};

}  // namespace dugout

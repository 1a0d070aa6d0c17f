#include "import_tool/csv_reader.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dugout {

namespace {
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
}

CsvReader::CsvReader(int fd, std::string source)
    : fd_(fd), source_(std::move(source)), buffer_(new char[kBufferSize]) {}

bool CsvReader::fill() {
  if (ended_) return false;
  for (;;) {
    const ssize_t got = ::read(fd_, buffer_.get(), kBufferSize);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw CsvReadError("cannot read " + source_ + ": " + std::strerror(errno));
    size_ = static_cast<std::size_t>(got);
    at_ = 0;
    ended_ = got == 0;
    return !ended_;
  }
}

int CsvReader::peek() {
  if (at_ == size_ && !fill()) return -1;
  return static_cast<unsigned char>(buffer_[at_]);
}

int CsvReader::get() {
  const int c = peek();
  if (c < 0) return c;
  ++at_;
  if (c == '\n') ++line_;
  return c;
}

void CsvReader::skip_rest_of_line() {
  for (int c = get(); c >= 0 && c != '\n'; c = get()) {
  }
}

bool CsvReader::next(CsvRecord& record) {
  if (!started_) {
    started_ = true;
    // A spreadsheet saving "UTF-8 with BOM" puts these three bytes first.
    bool mark = true;
    for (int i = 0; i < 3 && mark; ++i) mark = peek() == static_cast<unsigned char>(kByteOrderMark[i]) && (++at_, true);
    if (!mark) at_ = 0;
  }
  record.fields.clear();
  record.error.clear();
  record.error_field = 0;
  for (;;) {
    record.line = line_;
    int c = peek();
    if (c < 0) return false;
    // An empty line (a spreadsheet often ends with one) holds no record.
    if (c == '\n') {
      get();
      continue;
    }
    // A CR alone (a line end of old Macintosh files) is taken as one too.
    if (c == '\r') {
      get();
      if (peek() == '\n') get();
      continue;
    }
    break;
  }

  // Fields are read into the strings of the last record, so that their
  // memory is taken once rather than for every line.
  std::size_t count = 0;
  auto broken = [&](const char* what) {
    record.error = what;
    record.error_field = count - 1;
    record.fields.resize(count);
    return true;
  };
  for (;;) {
    if (count == record.fields.size()) record.fields.emplace_back();
    std::string& field = record.fields[count++];
    field.clear();
    int c;
    if (peek() == '"') {
      get();
      for (;;) {
        c = get();
        if (c < 0) return broken("a quoted field is not closed: its closing quote is missing");
        if (c != '"') {
          field += static_cast<char>(c);
          continue;
        }
        if (peek() == '"') {
          field += static_cast<char>(get());
          continue;
        }
        break;
      }
      c = get();
      if (c == '\r' && peek() == '\n') c = get();
      if (c != ',' && c != '\n' && c >= 0) {
        skip_rest_of_line();
        return broken("text after the closing quote of a quoted field");
      }
    } else {
      for (;;) {
        // The plain bytes up to the next comma, line end or quote in one append.
        if (at_ == size_) fill();
        const char* begin = buffer_.get() + at_;
        const char* stop = begin;
        const char* end = buffer_.get() + size_;
        while (stop < end && *stop != ',' && *stop != '\n' && *stop != '\r' && *stop != '"') ++stop;
        field.append(begin, static_cast<std::size_t>(stop - begin));
        at_ += static_cast<std::size_t>(stop - begin);
        if (stop == end && !ended_) continue;
        // A comma or a line end, by far the most common, ends the field here.
        if (stop < end && (*stop == ',' || *stop == '\n')) {
          c = *stop;
          ++at_;
          if (c == '\n') ++line_;
          break;
        }
        c = get();
        if (c == '\r') {
          if (peek() == '\n') {
            c = get();
            break;
          }
          field += '\r';
          continue;
        }
        if (c == '"') {
          skip_rest_of_line();
          return broken("a quote inside a field that does not begin with one (quote the whole field and double the quote)");
        }
        break;
      }
    }
    if (c != ',') {
      record.fields.resize(count);
      return true;
    }
  }
}

}  // namespace dugout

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

void CsvReader::skip_byte_order_mark() {
  // A spreadsheet saving "UTF-8 with BOM" puts these three bytes first.
  bool mark = true;
  for (int i = 0; i < 3 && mark; ++i) mark = peek() == static_cast<unsigned char>(kByteOrderMark[i]) && (++at_, true);
  if (!mark) at_ = 0;
}

bool CsvReader::skip_empty_lines() {
  for (;;) {
    const int c = peek();
    if (c < 0) return false;
    // An empty line (a spreadsheet often ends with one) holds no record.
    if (c == '\n') {
      get();
    } else if (c == '\r') {
      // A CR alone (a line end of old Macintosh files) is taken as one too.
      get();
      if (peek() == '\n') get();
    } else {
      return true;
    }
  }
}

CsvReader::FieldEnd CsvReader::read_quoted(std::string& field) {
  get();
  for (;;) {
    const int c = get();
    if (c < 0) return {c, "a quoted field is not closed: its closing quote is missing"};
    if (c == '"' && peek() != '"') break;
    field += static_cast<char>(c == '"' ? get() : c);
  }
  int c = get();
  if (c == '\r' && peek() == '\n') c = get();
  if (c != ',' && c != '\n' && c >= 0) {
    skip_rest_of_line();
    return {c, "text after the closing quote of a quoted field"};
  }
  return {c, nullptr};
}

CsvReader::FieldEnd CsvReader::read_plain(std::string& field) {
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
      const int c = *stop;
      ++at_;
      if (c == '\n') ++line_;
      return {c, nullptr};
    }
    const int c = get();
    if (c == '\r') {
      if (peek() == '\n') return {get(), nullptr};
      field += '\r';
      continue;
    }
    if (c == '"') {
      skip_rest_of_line();
      return {c, "a quote inside a field that does not begin with one (quote the whole field and double the quote)"};
    }
    return {c, nullptr};
  }
}

bool CsvReader::next(CsvRecord& record) {
  if (!started_) {
    started_ = true;
    skip_byte_order_mark();
  }
  record.error.clear();
  record.error_field = 0;
  if (!skip_empty_lines()) {
    record.fields.clear();
    return false;
  }
  record.line = line_;
  // Fields are read into the strings of the last record, so that their
  // memory is taken once rather than for every line.
  std::size_t count = 0;
  for (;;) {
    if (count == record.fields.size()) record.fields.emplace_back();
    std::string& field = record.fields[count++];
    field.clear();
    const FieldEnd end = peek() == '"' ? read_quoted(field) : read_plain(field);
    if (end.error) {
      record.error = end.error;
      record.error_field = count - 1;
    }
    if (end.error || end.c != ',') {
      record.fields.resize(count);
      return true;
    }
  }
}

}  // namespace dugout

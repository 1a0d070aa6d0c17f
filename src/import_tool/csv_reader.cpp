#include "import_tool/csv_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "base/fatal.h"
#include "base/file_descriptor.h"

namespace dugout {

namespace {
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char kTooLong[] =
    "the line is longer than 65536 bytes, which no file of game lines holds; nothing after it is read";
constexpr char kFieldTooLong[] = "the field is longer than 1024 bytes, which no field of a game line holds";
}  // namespace

CsvReader::CsvReader(int fd, std::string source)
    : fd_(fd), source_(std::move(source)), buffer_(new char[kBufferSize]) {}

bool CsvReader::fill() {
  if (ended_) return false;
  const long got = read_some(fd_, buffer_.get(), kBufferSize);
  if (got < 0) throw FatalError("cannot read " + source_ + ": " + std::strerror(errno));
  size_ = static_cast<std::size_t>(got);
  at_ = 0;
  ended_ = got == 0;
  return !ended_;
}

int CsvReader::peek() {
  if (at_ == size_ && !fill()) return -1;
  return static_cast<unsigned char>(buffer_[at_]);
}

int CsvReader::get() {
  const int c = peek();
  if (c < 0) return c;
  ++at_;
  ++taken_;
  if (c == '\n') ++line_;
  return c;
}

void CsvReader::end_line_at_cr() {
  if (peek() == '\n') get();
  else ++line_;
}

void CsvReader::skip_rest_of_line() {
  for (int c = get(); c >= 0 && c != '\n' && within_limit(); c = get()) {
    if (c == '\r') {
      end_line_at_cr();
      return;
    }
  }
}

void CsvReader::skip_byte_order_mark() {
  // A spreadsheet saving "UTF-8 with BOM" puts these three bytes first.
  bool mark = true;
  for (int i = 0; i < 3 && mark; ++i) mark = peek() == static_cast<unsigned char>(kByteOrderMark[i]) && (++at_, true);
  if (!mark) at_ = 0;
  else taken_ = 3;
}

void CsvReader::choose_separator() {
  // The first line as far as the first read holds it: the separator
  // outside quotes that it has most of, commas on a tie.
  if (at_ == size_) fill();
  std::size_t commas = 0, semicolons = 0, tabs = 0;
  bool quoted = false;
  for (std::size_t i = at_; i < size_; ++i) {
    const char c = buffer_[i];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    commas += c == ',';
    semicolons += c == ';';
    tabs += c == '\t';
  }
  if (semicolons > commas && semicolons >= tabs) separator_ = ';';
  else if (tabs > commas && tabs > semicolons) separator_ = '\t';
}

void CsvReader::skip_blanks() {
  while (is_blank(peek())) get();
}

bool CsvReader::skip_empty_lines() {
  for (;;) {
    const int c = peek();
    if (c < 0) return false;
    // An empty line (a spreadsheet often ends with one) holds no record.
    if (c == '\n') {
      get();
    } else if (c == '\r') {
      get();
      end_line_at_cr();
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
    if (!within_limit()) return {-1, kTooLong};
    if (c == '"' && peek() != '"') break;
    if (field.size() < kFieldLimit) field += static_cast<char>(c == '"' ? get() : c);
    else if (c == '"') get();
  }
  skip_blanks();
  int c = get();
  if (c == '\r') {
    end_line_at_cr();
    c = '\n';
  }
  if (c != separator_ && c != '\n' && c >= 0) {
    skip_rest_of_line();
    return {c, "text after the closing quote of a quoted field"};
  }
  return {c, field.size() < kFieldLimit ? nullptr : kFieldTooLong};
}

CsvReader::FieldEnd CsvReader::read_plain(std::string& field) {
  const char* too_long = nullptr;
  for (;;) {
    // The plain bytes up to the next comma, line end or quote in one append.
    if (at_ == size_) fill();
    const char* begin = buffer_.get() + at_;
    const char* stop = begin;
    const char* end = buffer_.get() + size_;
    while (stop < end && *stop != separator_ && *stop != '\n' && *stop != '\r' && *stop != '"') ++stop;
    const auto length = static_cast<std::size_t>(stop - begin);
    // A field past the limit keeps its start; the rest is only counted.
    field.append(begin, std::min(length, kFieldLimit + 1 - std::min(field.size(), kFieldLimit + 1)));
    at_ += length;
    taken_ += length;
    if (field.size() > kFieldLimit) {
      too_long = kFieldTooLong;
      field.resize(kFieldLimit);
    }
    if (!within_limit()) return {-1, kTooLong};
    if (stop == end && !ended_) continue;
    // A separator or a line end, by far the most common, ends the field here.
    if (stop < end && (*stop == separator_ || *stop == '\n')) {
      const int c = *stop;
      ++at_;
      ++taken_;
      if (c == '\n') ++line_;
      return {c, too_long};
    }
    const int c = get();
    if (c == '\r') {
      end_line_at_cr();
      return {'\n', too_long};
    }
    if (c == '"') {
      skip_rest_of_line();
      return {c, "a quote inside a field that does not begin with one (quote the whole field and double the quote)"};
    }
    return {c, too_long};
  }
}

bool CsvReader::next(CsvRecord& record) {
  if (!started_) {
    started_ = true;
    skip_byte_order_mark();
    choose_separator();
  }
  record.error.clear();
  record.error_field = 0;
  if (stopped_ || !skip_empty_lines()) {
    record.fields.clear();
    return false;
  }
  record.line = line_;
  record_start_ = taken_;
  // Fields are read into the strings of the last record, so that their
  // memory is taken once rather than for every line.
  std::size_t count = 0;
  for (;;) {
    if (count == record.fields.size()) record.fields.emplace_back();
    std::string& field = record.fields[count++];
    field.clear();
    skip_blanks();
    const bool quoted = peek() == '"';
    const FieldEnd end = quoted ? read_quoted(field) : read_plain(field);
    // Blanks a spreadsheet left after a value are no part of it.
    if (!quoted)
      while (!field.empty() && is_blank(static_cast<unsigned char>(field.back()))) field.pop_back();
    if (end.error && record.error.empty()) {
      record.error = end.error;
      record.error_field = count - 1;
    }
    if (end.error == kTooLong) {
      record.error = kTooLong;
      stopped_ = true;
    }
    if ((end.error && end.error != kFieldTooLong) || end.c != separator_) {
      record.fields.resize(count);
      return true;
    }
  }
}

}  // namespace dugout

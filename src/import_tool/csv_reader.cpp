#include "import_tool/csv_reader.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/fatal.h"
#include "base/file_descriptor.h"

namespace dugout {

namespace {
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr char kTooLong[] =
    "the line is longer than 65536 bytes, which no file of game lines holds; nothing after it is read";
constexpr char kFieldTooLong[] = "the field is longer than 1024 bytes, which no field of a game line holds";
constexpr char kNotClosed[] = "a quoted field is not closed: its closing quote is missing";
constexpr char kTextAfterQuote[] = "text after the closing quote of a quoted field";
constexpr char kQuoteInside[] =
    "a quote inside a field that does not begin with one (quote the whole field and double the quote)";

// Bytes kept readable past the buffer's end, so that a scan may look at
// 16 bytes at a time without asking where the data ends.
constexpr std::size_t kScanPadding = 16;
// Past the longest record the buffer holds its line end and the byte after
// a CR, with room to spare.
constexpr std::size_t kRecordRoom = kRecordLimit + 64;

bool is_line_end(char c) { return c == '\n' || c == '\r'; }
}  // namespace

CsvReader::CsvReader(int fd, std::string source, std::size_t block)
    : fd_(fd),
      source_(std::move(source)),
      block_(std::max<std::size_t>(block, 1)),
      capacity_(kRecordRoom + block_),
      buffer_(new char[capacity_ + kScanPadding]()) {}

bool CsvReader::fill() {
  if (ended_) return false;
  // What is not yet taken moves to the front; a record is at most
  // kRecordRoom bytes, so there is always room for a block behind it.
  if (at_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + at_, size_ - at_);
    size_ -= at_;
    at_ = 0;
  }
  const long got = read_some(fd_, buffer_.get() + size_, std::min(block_, capacity_ - size_));
  if (got < 0) throw FatalError("cannot read " + source_ + ": " + std::strerror(errno));
  size_ += static_cast<std::size_t>(got);
  ended_ = got == 0;
  return !ended_;
}

void CsvReader::start() {
  started_ = true;
  while (size_ < 3 && fill()) {
  }
  // A spreadsheet saving "UTF-8 with BOM" puts these three bytes first.
  if (size_ >= 3 && std::memcmp(buffer_.get(), kByteOrderMark, 3) == 0) at_ = 3;
  // The whole first line (as far as a record goes) is looked at.
  for (;;) {
    const char* begin = buffer_.get() + at_;
    const char* end = buffer_.get() + size_;
    bool quoted = false;
    const char* c = begin;
    for (; c < end; ++c) {
      if (*c == '"') quoted = !quoted;
      else if (!quoted && is_line_end(*c)) break;
    }
    if (c < end || ended_ || size_ - at_ > kRecordLimit) break;
    fill();
  }
  choose_separator();
  for (const char c : {separator_, '"', '\n', '\r'}) stop_[static_cast<unsigned char>(c)] = true;
}

void CsvReader::choose_separator() {
  // The separator outside quotes that the first line has most of, commas on a tie.
  std::size_t commas = 0, semicolons = 0, tabs = 0;
  bool quoted = false;
  for (std::size_t i = at_; i < size_; ++i) {
    const char c = buffer_[i];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (is_line_end(c)) break;
    commas += c == ',';
    semicolons += c == ';';
    tabs += c == '\t';
  }
  if (semicolons > commas && semicolons >= tabs) separator_ = ';';
  else if (tabs > commas && tabs > semicolons) separator_ = '\t';
}

CsvReader::Read CsvReader::skip_empty_lines() {
  // An empty line (a spreadsheet often ends with one) holds no record.
  for (;;) {
    if (at_ == size_ && !fill()) return Read::kEnd;
    const char c = buffer_[at_];
    if (!is_line_end(c)) return Read::kRecord;
    // A CR at the end of what is read may yet have its LF behind it.
    if (c == '\r' && at_ + 1 == size_ && fill()) continue;
    ++at_;
    if (c == '\r' && at_ < size_ && buffer_[at_] == '\n') ++at_;
    ++line_;
  }
}

std::size_t CsvReader::plain_end(std::size_t from, std::size_t end) const {
  const char* bytes = buffer_.get();
#if defined(__SSE2__)
  // Sixteen bytes a step: a field of a game line mostly ends in the first.
  const __m128i separator = _mm_set1_epi8(separator_), quote = _mm_set1_epi8('"');
  const __m128i line_feed = _mm_set1_epi8('\n'), carriage_return = _mm_set1_epi8('\r');
  for (std::size_t at = from; at < end; at += 16) {
    const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
    const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(chunk, separator), _mm_cmpeq_epi8(chunk, quote)),
                                       _mm_or_si128(_mm_cmpeq_epi8(chunk, line_feed),
                                                    _mm_cmpeq_epi8(chunk, carriage_return)));
    if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(stops)))
      return std::min(end, at + static_cast<std::size_t>(__builtin_ctz(mask)));
  }
  return end;
#else
  while (from < end && !stop_[static_cast<unsigned char>(bytes[from])]) ++from;
  return from;
#endif
}

CsvReader::Read CsvReader::read_record(CsvRecord& record) {
  const char* const bytes = buffer_.get();
  // A byte at `limit` or past it may only be the record's line end.
  const std::size_t limit = at_ + kRecordLimit;
  const std::size_t bound = std::min(size_, limit);
  spans_.clear();
  unquoted_.clear();
  const char* error = nullptr;
  std::size_t error_field = 0;
  std::size_t field = 0;  // the field being read, from 0
  long lines = 0;
  std::size_t p = at_;
  auto fail = [&](const char* what) {
    if (!error) error = what, error_field = field;
  };
  // Where what is read ends: at the end of the input, or else with more to read.
  auto at_end = [&](std::size_t q) { return q == size_ && ended_; };
  auto wants_more = [&](std::size_t q) { return q == size_ && !ended_; };
  // The line end at `q`; false when a CR's LF may still come.
  auto end_line = [&](std::size_t q) {
    if (bytes[q] == '\r' && wants_more(q + 1)) return false;
    p = q + 1 + (bytes[q] == '\r' && q + 1 < size_ && bytes[q + 1] == '\n');
    ++lines;
    return true;
  };
  // A record past the limit: what it holds so far, and nothing after it is read.
  auto too_long = [&](std::size_t field_begin, std::size_t field_end) {
    fail(kTooLong);
    error = kTooLong;
    stopped_ = true;
    if (spans_.size() == field) spans_.push_back({field_begin, std::min(field_end - field_begin, kFieldLimit), false});
    return Read::kRecord;
  };
  // The rest of a broken line from `q`, up to its line end.
  auto skip_line = [&](std::size_t q) {
    while (q < bound && !is_line_end(bytes[q])) ++q;
    if (wants_more(q)) return Read::kMore;
    if (at_end(q)) {
      p = q;
      return Read::kRecord;
    }
    if (q == limit && !is_line_end(bytes[q])) return too_long(q, q);
    return end_line(q) ? Read::kRecord : Read::kMore;
  };

  const Read read = [&] {
    for (;; ++field) {
      while (p < bound && is_blank(bytes[p])) ++p;
      if (wants_more(p)) return Read::kMore;
      if (at_end(p) || bytes[p] != '"') {
        // A plain field, up to the next separator, quote or line end.
        const std::size_t begin = p;
        const std::size_t q = plain_end(p, bound);
        if (wants_more(q)) return Read::kMore;
        if (!at_end(q) && q == limit && !is_line_end(bytes[q])) return too_long(begin, q);
        const std::size_t length = q - begin;
        std::size_t kept = std::min(length, kFieldLimit);
        // Blanks a spreadsheet left after a value are no part of it.
        while (kept > 0 && is_blank(bytes[begin + kept - 1])) --kept;
        spans_.push_back({begin, kept, false});
        if (!at_end(q) && bytes[q] == '"') {
          fail(kQuoteInside);
          return skip_line(q + 1);
        }
        if (length > kFieldLimit) fail(kFieldTooLong);
        if (at_end(q)) {
          p = q;
          return Read::kRecord;
        }
        if (bytes[q] == separator_) {
          p = q + 1;
          continue;
        }
        return end_line(q) ? Read::kRecord : Read::kMore;
      }
      if (p >= limit) return too_long(p, p);
      // A quoted field: its bytes are the buffer's, unless it doubles a
      // quote; then it is put together without the second.
      const std::size_t begin = p + 1, from = unquoted_.size();
      std::size_t segment = begin, length = 0, q = begin;
      bool doubled = false;
      for (;;) {
        const void* found = std::memchr(bytes + q, '"', bound - q);
        q = found ? static_cast<std::size_t>(static_cast<const char*>(found) - bytes) : bound;
        if (q == bound) break;
        if (wants_more(q + 1)) return Read::kMore;
        if (q + 1 == size_ || bytes[q + 1] != '"') break;
        if (q + 1 >= limit) return too_long(begin, q);
        if (length < kFieldLimit) unquoted_.append(bytes + segment, std::min(q + 1 - segment, kFieldLimit - length));
        length += q + 1 - segment;
        doubled = true;
        q += 2;
        segment = q;
      }
      if (wants_more(q)) return Read::kMore;
      if (q == bound && !at_end(q)) return too_long(begin, q);
      lines += static_cast<long>(std::count(bytes + begin, bytes + q, '\n'));
      if (doubled) {
        if (length < kFieldLimit) unquoted_.append(bytes + segment, std::min(q - segment, kFieldLimit - length));
        length += q - segment;
        spans_.push_back({from, unquoted_.size() - from, true});
      } else {
        length = q - begin;
        spans_.push_back({begin, std::min(length, kFieldLimit), false});
      }
      if (at_end(q)) {
        fail(kNotClosed);
        p = q;
        return Read::kRecord;
      }
      // Blanks after the closing quote, then the separator or the line end.
      std::size_t after = q + 1;
      while (after < bound && is_blank(bytes[after])) ++after;
      if (wants_more(after)) return Read::kMore;
      const bool ends = at_end(after) || is_line_end(bytes[after]) || bytes[after] == separator_;
      if (!at_end(after) && after == limit && !is_line_end(bytes[after])) return too_long(after, after);
      if (!ends) {
        fail(kTextAfterQuote);
        return skip_line(after + 1);
      }
      if (length > kFieldLimit) fail(kFieldTooLong);
      if (at_end(after)) {
        p = after;
        return Read::kRecord;
      }
      if (bytes[after] == separator_) {
        p = after + 1;
        continue;
      }
      return end_line(after) ? Read::kRecord : Read::kMore;
    }
  }();
  if (read == Read::kMore) return read;

  record.line = line_;
  line_ += lines;
  at_ = p;
  if (error) record.error = error;
  record.error_field = error_field;
  record.fields.resize(spans_.size());
  for (std::size_t i = 0; i < spans_.size(); ++i)
    record.fields[i] = std::string_view((spans_[i].unquoted ? unquoted_.data() : bytes) + spans_[i].at, spans_[i].size);
  return Read::kRecord;
}

bool CsvReader::next(CsvRecord& record) {
  if (!started_) start();
  record.error.clear();
  record.error_field = 0;
  for (;;) {
    if (stopped_ || skip_empty_lines() == Read::kEnd) {
      record.fields.clear();
      return false;
    }
    if (read_record(record) == Read::kRecord) return true;
    // The record runs on past what is read: read again from its start,
    // with the next block behind it.
    fill();
  }
}

}  // namespace dugout

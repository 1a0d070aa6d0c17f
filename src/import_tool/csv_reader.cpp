#include "import_tool/csv_reader.h"

#include <unistd.h>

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

#if defined(__SSE2__)
// The bits of the bytes of `chunk` that are `c`, the first byte lowest.
unsigned bytes_of(__m128i chunk, char c) {
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(c))));
}

__m128i chunk_at(const char* bytes) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)); }
#endif

// The first byte from `from` on that ends a plain field (a separator, a
// quote or a line end), or `end`.
std::size_t plain_end(const char* bytes, std::size_t from, std::size_t end, char separator) {
#if defined(__SSE2__)
  // Sixteen bytes a step: a field of a game line mostly ends in the first.
  for (std::size_t at = from; at < end; at += 16) {
    const __m128i chunk = chunk_at(bytes + at);
    if (const unsigned stops = bytes_of(chunk, separator) | bytes_of(chunk, '"') | bytes_of(chunk, '\n') |
                               bytes_of(chunk, '\r'))
      return std::min(end, at + static_cast<std::size_t>(__builtin_ctz(stops)));
  }
  return end;
#else
  while (from < end && bytes[from] != separator && bytes[from] != '"' && !is_line_end(bytes[from])) ++from;
  return from;
#endif
}
}  // namespace

CsvReader::CsvReader(int fd, std::string source, std::size_t block)
    : fd_(fd),
      source_(std::move(source)),
      block_(std::max<std::size_t>(block, 1)),
      capacity_(kRecordRoom + block_),
      buffer_(new char[capacity_ + kScanPadding]()) {
  unquoted_.reserve(kRecordRoom);
}

CsvReader::CsvReader(int fd, std::string source, const Part& part, std::size_t block)
    : CsvReader(fd, std::move(source), block) {
  start_part(part);
}

void CsvReader::start_part(const Part& part) {
  started_ = true;
  part_ = true;
  ended_ = false;
  stopped_ = false;
  at_ = size_ = 0;
  separator_ = part.separator;
  line_ = part.line;
  offset_ = part.begin;
  end_ = std::max(part.begin, part.end);
}

bool CsvReader::fill() {
  if (ended_) return false;
  // What is not yet taken moves to the front; a record is at most
  // kRecordRoom bytes, so there is always room for a block behind it.
  if (at_ > 0) {
    std::memmove(buffer_.get(), buffer_.get() + at_, size_ - at_);
    size_ -= at_;
    at_ = 0;
  }
  const std::size_t room = std::min(block_, capacity_ - size_);
  long got = 0;
  if (!part_) {
    got = read_some(fd_, buffer_.get() + size_, room);
  } else if (offset_ < end_) {
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::uint64_t>(room, end_ - offset_));
    got = read_some_at(fd_, buffer_.get() + size_, wanted, offset_);
  }
  if (got < 0) throw FatalError("cannot read " + source_ + ": " + std::strerror(errno));
  size_ += static_cast<std::size_t>(got);
  offset_ += static_cast<std::uint64_t>(got);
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
  while (!choose_separator() && !ended_ && size_ - at_ <= kRecordLimit) fill();
}

bool CsvReader::choose_separator() {
  // The separator outside quotes that the first line has most of, commas on a tie.
  std::size_t commas = 0, semicolons = 0, tabs = 0;
  bool quoted = false, whole = false;
  for (std::size_t i = at_; i < size_ && !whole; ++i) {
    const char c = buffer_[i];
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    whole = is_line_end(c);
    commas += c == ',';
    semicolons += c == ';';
    tabs += c == '\t';
  }
  separator_ = semicolons > commas && semicolons >= tabs ? ';' : tabs > commas && tabs > semicolons ? '\t' : ',';
  return whole;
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

CsvReader::Read CsvReader::read_record(CsvRecord& record) {
  // What the loops below look at, in locals: the fields they write could
  // otherwise be the reader's own members for all the compiler knows.
  const char* const bytes = buffer_.get();
  const std::size_t size = size_;
  const bool ended = ended_;
  const char separator = separator_;
  const bool tab_is_blank = separator != '\t';
  // A byte at `limit` or past it may only be the record's line end.
  const std::size_t limit = at_ + kRecordLimit;
  const std::size_t bound = std::min(size, limit);
  std::vector<std::string_view>& fields = record.fields;
  fields.clear();
  // Reserved for a whole record when the reader was made: views into it hold.
  unquoted_.clear();
  const char* error = nullptr;
  std::size_t error_field = 0;
  long lines = 0;
  std::size_t p = at_;
  auto blank = [tab_is_blank](char c) { return c == ' ' || (c == '\t' && tab_is_blank); };
  // The first problem of the record, in the field about to be kept.
  auto fail = [&](const char* what) {
    if (!error && what) error = what, error_field = fields.size();
  };
  // Where what is read ends: at the end of the input, or else with more to read.
  auto at_end = [&](std::size_t q) { return q == size && ended; };
  auto wants_more = [&](std::size_t q) { return q == size && !ended; };
  // The line end at `q`; false when a CR's LF may still come.
  auto end_line = [&](std::size_t q) {
    if (bytes[q] == '\r' && wants_more(q + 1)) return false;
    p = q + 1 + (bytes[q] == '\r' && q + 1 < size && bytes[q + 1] == '\n');
    ++lines;
    return true;
  };
  // A record past the limit: what it holds so far, and nothing after it is read.
  auto too_long = [&](std::size_t field_begin, std::size_t field_end, bool field_kept) {
    if (!field_kept) fields.emplace_back(bytes + field_begin, std::min(field_end - field_begin, kFieldLimit));
    if (!error) error_field = fields.size() - 1;
    error = kTooLong;
    stopped_ = true;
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
    if (q == limit && !is_line_end(bytes[q])) return too_long(q, q, true);
    return end_line(q) ? Read::kRecord : Read::kMore;
  };

  const Read read = [&] {
    if (read_plain_record(bytes, p, bound, record)) {
      ++lines;
      return Read::kRecord;
    }
    fields.clear();
    for (;;) {
      while (p < bound && blank(bytes[p])) ++p;
      if (p == bound) {
        // An empty field at the end of what is read, or at the limit.
        if (wants_more(p)) return Read::kMore;
        if (!at_end(p) && !is_line_end(bytes[p])) return too_long(p, p, false);
        fields.emplace_back();
        if (at_end(p)) return Read::kRecord;
        return end_line(p) ? Read::kRecord : Read::kMore;
      }
      if (bytes[p] != '"') {
        // A plain field, up to the next separator, quote or line end.
        const std::size_t begin = p;
        const std::size_t q = plain_end(bytes, p, bound, separator);
        if (q == bound) {
          if (wants_more(q)) return Read::kMore;
          if (!at_end(q) && !is_line_end(bytes[q])) return too_long(begin, q, false);
        }
        const std::size_t length = q - begin;
        std::size_t kept = std::min(length, kFieldLimit);
        // Blanks a spreadsheet left after a value are no part of it.
        while (kept > 0 && blank(bytes[begin + kept - 1])) --kept;
        const bool input_end = q == size;
        const bool quote_inside = !input_end && bytes[q] == '"';
        fail(quote_inside ? kQuoteInside : length > kFieldLimit ? kFieldTooLong : nullptr);
        fields.emplace_back(bytes + begin, kept);
        if (input_end) {
          p = q;
          return Read::kRecord;
        }
        if (bytes[q] == separator) {
          p = q + 1;
          continue;
        }
        if (quote_inside) return skip_line(q + 1);
        return end_line(q) ? Read::kRecord : Read::kMore;
      }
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
        if (q + 1 == size || bytes[q + 1] != '"') break;
        if (q + 1 >= limit) return too_long(begin, q, false);
        if (length < kFieldLimit) unquoted_.append(bytes + segment, std::min(q + 1 - segment, kFieldLimit - length));
        length += q + 1 - segment;
        doubled = true;
        q += 2;
        segment = q;
      }
      if (wants_more(q)) return Read::kMore;
      if (q == bound && !at_end(q)) return too_long(begin, q, false);
      lines += static_cast<long>(std::count(bytes + begin, bytes + q, '\n'));
      std::string_view field;
      if (doubled) {
        if (length < kFieldLimit) unquoted_.append(bytes + segment, std::min(q - segment, kFieldLimit - length));
        length += q - segment;
        field = std::string_view(unquoted_).substr(from);
      } else {
        length = q - begin;
        field = std::string_view(bytes + begin, std::min(length, kFieldLimit));
      }
      if (at_end(q)) {
        fail(kNotClosed);
        fields.push_back(field);
        p = q;
        return Read::kRecord;
      }
      // Blanks after the closing quote, then the separator or the line end.
      std::size_t after = q + 1;
      while (after < bound && blank(bytes[after])) ++after;
      if (wants_more(after)) return Read::kMore;
      const bool ends = at_end(after) || is_line_end(bytes[after]) || bytes[after] == separator;
      if (!at_end(after) && after == limit && !is_line_end(bytes[after])) {
        fields.push_back(field);
        return too_long(after, after, true);
      }
      fail(!ends ? kTextAfterQuote : length > kFieldLimit ? kFieldTooLong : nullptr);
      fields.push_back(field);
      if (!ends) return skip_line(after + 1);
      if (at_end(after)) {
        p = after;
        return Read::kRecord;
      }
      if (bytes[after] == separator) {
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
  return Read::kRecord;
}

bool CsvReader::read_plain_record(const char* bytes, std::size_t& at, std::size_t bound, CsvRecord& record) const {
#if defined(__SSE2__)
  // Most records of game lines: plain fields, no blank at either end of
  // one, an LF before `bound`. The bytes that end their fields are found
  // sixteen at a time; a record with a quote, a CR, a long field or a field
  // with blanks at its ends is left to the whole reading.
  const char separator = separator_;
  const bool tab_is_blank = separator != '\t';
  auto blank = [tab_is_blank](char c) { return c == ' ' || (c == '\t' && tab_is_blank); };
  const char tab = tab_is_blank ? '\t' : ' ';
  std::vector<std::string_view>& fields = record.fields;
  std::size_t begin = at;
  bool blanks = false;  // in the record so far: its fields' ends are then looked at
  for (std::size_t chunk = at; chunk < bound; chunk += 16) {
    const __m128i block = chunk_at(bytes + chunk);
    unsigned ends = bytes_of(block, separator) | bytes_of(block, '\n');
    unsigned others = bytes_of(block, '"') | bytes_of(block, '\r');
    const unsigned blank_bytes = bytes_of(block, ' ') | bytes_of(block, tab);
    if (bound - chunk < 16) {
      const unsigned read = (1u << (bound - chunk)) - 1;
      ends &= read;
      others &= read;
    }
    // A quote or a CR before the line end: the whole reading decides.
    if (others != 0 && (ends == 0 || __builtin_ctz(others) < 32 - __builtin_clz(ends))) return false;
    blanks = blanks || blank_bytes != 0;
    for (; ends != 0; ends &= ends - 1) {
      const std::size_t q = chunk + static_cast<std::size_t>(__builtin_ctz(ends));
      const std::size_t length = q - begin;
      if (length > kFieldLimit || (blanks && length > 0 && (blank(bytes[begin]) || blank(bytes[q - 1]))))
        return false;
      fields.emplace_back(bytes + begin, length);
      begin = q + 1;
      if (bytes[q] == '\n') {
        at = begin;
        return true;
      }
    }
    if (others != 0) return false;
  }
#else
  (void)bytes, (void)at, (void)bound, (void)record;
#endif
  return false;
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

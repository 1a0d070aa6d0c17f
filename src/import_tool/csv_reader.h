// Comma-separated text as RFC 4180 writes it, read one record at a time
// from a file descriptor: fields split at commas (or at semicolons or
// tabs, when the first line has more of them than of commas, as
// spreadsheets write in much of Europe), blanks around a field dropped
// (those inside quotes kept), quoted fields may hold separators, doubled
// quotes and line breaks, lines end in CR LF, LF or a CR
// alone (as old spreadsheets write them), and a byte-order mark at the
// very start is skipped. Only one record and one read buffer are held,
// whatever the size of the input: a field keeps at most kFieldLimit bytes,
// and a record longer than kRecordLimit ends the reading of its input,
// which is then no file of game lines (a device, a binary file).
//
// The input is read in large blocks and a record's fields are views of the
// block that holds it: only a quoted field with doubled quotes is copied,
// without them. A record that a block ends inside is read again from its
// start once the next block is in.
//
// A reader may also take one part of a file, from a record's start to a
// line's end, so that the parts of a long input are read side by side.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dugout {

// Far past any field and line of a real file of game lines.
inline constexpr std::size_t kFieldLimit = 1024;
inline constexpr std::size_t kRecordLimit = 64 * 1024;

struct CsvRecord {
  // Views into the reader: they hold until its next call of next().
  std::vector<std::string_view> fields;
  long line = 0;       // the line the record starts on, from 1
  std::string error;   // a broken record, in plain words; fields are then partial
  std::size_t error_field = 0;  // the field (from 0) the error is in
};

class CsvReader {
 public:
  static constexpr std::size_t kBlockSize = 256 * 1024;
  // Reads `fd` (which stays open) as the input named `source`, at most
  // `block` bytes a read.
  CsvReader(int fd, std::string source, std::size_t block = kBlockSize);
  // Bytes [begin, end) of the file `fd` (read at their offsets, the
  // descriptor's position untouched), which begin at a record's start on
  // line `line` of an input whose first line chose `separator`.
  struct Part {
    std::uint64_t begin = 0, end = 0;
    long line = 1;
    char separator = ',';
  };
  CsvReader(int fd, std::string source, const Part& part, std::size_t block = kBlockSize);
  // From now on reads `part` of the same file, its buffer kept.
  void start_part(const Part& part);
  CsvReader(const CsvReader&) = delete;
  CsvReader& operator=(const CsvReader&) = delete;

  // The next record; false at the end of the input. Empty lines are no
  // records. A broken record comes back with `error` set, and reading goes
  // on at the next line, so one call per record finds every broken one.
  // A failing read throws FatalError. A record past kRecordLimit comes
  // back broken, and is the last.
  bool next(CsvRecord& record);
  // The separator the first line chose: ',', ';' or '\t'.
  char separator() const { return separator_; }
  // The line the next record may start on, and the offset in the input of
  // the first byte not yet taken.
  long line() const { return line_; }
  std::uint64_t taken() const { return offset_ - (size_ - at_); }

 private:
  enum class Read { kRecord, kEnd, kMore };

  // Reads more of the input behind what is not yet taken; false at its end.
  bool fill();
  // The byte-order mark, and the separator from the first line.
  void start();
  // From the first line as far as it is read; false while its end is not.
  bool choose_separator();
  // kEnd at the end of the input, else kRecord.
  Read skip_empty_lines();
  // The record at at_, or kMore when it runs on past what is read.
  Read read_record(CsvRecord& record);
  // The record from `at` when it is of plain fields alone and whole before
  // `bound`, its fields added to the record's and `at` moved past its LF;
  // false when it is of any other kind.
  bool read_plain_record(const char* bytes, std::size_t& at, std::size_t bound, CsvRecord& record) const;

  int fd_;
  std::string source_;
  std::size_t block_;
  std::size_t capacity_;
  std::unique_ptr<char[]> buffer_;
  std::size_t at_ = 0, size_ = 0;  // the bytes read and not yet taken
  bool ended_ = false;
  bool started_ = false;
  bool stopped_ = false;  // a record past the limit: nothing more is read
  bool part_ = false;     // bytes up to end_ read at offset_, as a Part
  // Past the bytes read so far: from where the reading began, or for a
  // Part the offset in its file.
  std::uint64_t offset_ = 0, end_ = 0;
  char separator_ = ',';
  long line_ = 1;
  // The quoted fields of a record that double a quote, without the second:
  // never more bytes than the record has, for which room is kept.
  std::string unquoted_;
};

}  // namespace dugout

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
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dugout {

// Far past any field and line of a real file of game lines.
inline constexpr std::size_t kFieldLimit = 1024;
inline constexpr std::size_t kRecordLimit = 64 * 1024;

struct CsvRecord {
  std::vector<std::string> fields;
  long line = 0;       // the line the record starts on, from 1
  std::string error;   // a broken record, in plain words; fields are then partial
  std::size_t error_field = 0;  // the field (from 0) the error is in
};

class CsvReader {
 public:
  // Reads `fd` (which stays open) as the input named `source`.
  CsvReader(int fd, std::string source);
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

 private:
  static constexpr std::size_t kBufferSize = 64 * 1024;
  // The next byte, or -1 at the end of the input.
  int get();
  int peek();
  bool fill();
  // Takes the LF of a CR LF after a CR just read, and counts the line.
  void end_line_at_cr();
  // False when the record has grown past kRecordLimit.
  bool within_limit() const { return taken_ - record_start_ <= kRecordLimit; }
  void skip_rest_of_line();
  void skip_byte_order_mark();
  void choose_separator();
  // Blanks before a field or after its closing quote.
  void skip_blanks();
  bool is_blank(int c) const { return c == ' ' || (c == '\t' && separator_ != '\t'); }
  // False at the end of the input.
  bool skip_empty_lines();

  // How a field ended: the byte after it (the separator, '\n' or -1 at
  // the end of the input), or what broke it.
  struct FieldEnd {
    int c;
    const char* error;
  };
  FieldEnd read_quoted(std::string& field);
  FieldEnd read_plain(std::string& field);

  int fd_;
  std::string source_;
  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0, at_ = 0;
  bool ended_ = false;
  bool started_ = false;
  bool stopped_ = false;  // a record past the limit: nothing more is read
  char separator_ = ',';
  long line_ = 1;
  std::uint64_t taken_ = 0;         // bytes of the input taken so far
  std::uint64_t record_start_ = 0;  // where the current record began
};

}  // namespace dugout

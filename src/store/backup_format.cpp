/*
 * Writes a league as the lines of a CSV backup and decodes the text and number fields of such
 * lines. The BackupSource constructor reads the index, opens the data files, counts their whole
 * records and keeps the schedule text; write() then sends it all out slot by slot. text_field and
 * backup_bytes are opposites, as are value_field and backup_value, so a change to one of a pair
 * needs the same change in the other.
 */
#include "store/backup_format.h"

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/cp437.h"
#include "base/file_descriptor.h"
#include "base/league_files.h"
#include "base/utf8.h"
#include "model/name_field.h"
#include "store/league_reader.h"
#include "store/league_schedule.h"
#include "store/team_file.h"

namespace dugout {

namespace {

constexpr const char* kBackupHeadings[] = {"KIND", "SLOT", "NAME", "POS", "ROW", "H",   "AB",  "RBI", "HR",  "SO",  "BB",
                                           "2B",   "3B",   "R",    "SF",  "AVE", "ER",  "IP",  "PSO", "PBB", "ERA"};
// A ROW line puts its statistics after the leading columns, so a heading added or dropped without
// its column would shift the values.
static_assert(std::size(kBackupHeadings) == kBackupValueColumn + kStats);

// Turns code page 437 bytes into UTF-8 that backup_bytes can turn back. Control bytes, "%" itself
// and a blank at either end become "%" and two hex digits, so " A B" gives "%20A B".
std::string text_field(std::string_view bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    const bool end_blank = byte == ' ' && (i == 0 || i + 1 == bytes.size());
    if (byte < 0x20 || byte == 0x7F || byte == '%' || end_blank) {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      text += escaped;
    } else if (byte >= 0x80) {
      append_utf8(text, cp437_to_unicode(byte));
    } else {
      text += static_cast<char>(byte);
    }
  }
  return text;
}

// Nine significant digits are enough to bring back any finite float exactly: 0.3 is written as
// 0.300000012. Infinities and NaNs go out as their raw bits, infinity as 0x7F800000, so that a NaN
// keeps its payload.
std::string value_field(float value) {
  char text[32];
  if (std::isfinite(value)) {
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
  } else {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(bits));
  }
  return text;
}

// A field as CSV writes it: quoted when it holds a comma, a quote or a
// line end, or has a blank at either end (which a reader drops from a
// plain field).
void put_field(std::string& out, const std::string& field) {
  const bool blank_end = !field.empty() && (field.front() == ' ' || field.front() == '\t' || field.back() == ' ' ||
                                            field.back() == '\t');
  if (!blank_end && field.find_first_of(",\"\r\n") == std::string::npos) {
    out += field;
    return;
  }
  out += '"';
  for (char c : field) {
    // A quote inside a quoted field is doubled, as CSV requires.
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

void put_line(std::string& out, const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out += ',';
    put_field(out, fields[i]);
  }
  out += '\n';
}

// Compares the stored bits, not the float values: a negative zero equals 0 as a number but has its
// sign bit set, so its row is still written.
bool is_plain_empty_row(const unsigned char* record, int row) {
  if (field_text(record, name_offset(row)) != kEmptyMark || field_text(record, position_offset(row)) != kEmptyMark)
    return false;
  for (int c = 0; c < kStats; ++c)
    if (get_u32_le(record + stat_offset(row, c)) != 0) return false;
  return true;
}

}  // namespace

std::vector<std::string> backup_headings() { return {std::begin(kBackupHeadings), std::end(kBackupHeadings)}; }

// Whatever cannot go into the backup is added to `uncarried` and the work goes on; a file that
// exists but cannot be examined or read ends it with LeagueReadError.
BackupSource::BackupSource(std::vector<Uncarried>& uncarried) : buffer_(new unsigned char[RecordReader::kBufferSize]) {
  read_league_index();
  for (int slot = 0; slot < kSlots; ++slot) index_[slot] = std::string(name_text(context.team_index[slot]));
  for (int slot = 0; slot < kSlots; ++slot) {
    const std::string file = data_file_name(slot);
    struct stat info;
    // lstat does not follow links, so a link at a data file's name is reported and not read. A
    // slot with no file is normal and skipped.
    if (::lstat(file.c_str(), &info) != 0) {
      if (errno == ENOENT) continue;
      throw LeagueReadError("cannot read " + file + ": " + std::strerror(errno));
    }
    if (!S_ISREG(info.st_mode)) {
      uncarried.push_back({file, "", "it is no plain file"});
      continue;
    }
    has_file_[slot] = true;
    // All readers are given the same buffer, so one file's reads must be finished before the next
    // file's begin.
    files_[slot] = std::make_unique<RecordReader>(file, kCantOpenDataFileForRead, buffer_.get());
    // What was opened, whatever the name holds now.
    const std::size_t size = files_[slot]->file_size();
    records_[slot] = size / kRecordSize;
    // Two and a half records count as 2, and the rest is reported as record 3.
    if (const std::size_t tail = size % kRecordSize)
      uncarried.push_back({file, "record " + std::to_string(records_[slot] + 1),
                           "the last " + std::to_string(tail) + " bytes are not a whole game"});
  }
  const FileFacts games = file_facts(kGamesFile);
  if (games.exists) {
    const FileDescriptor fd = open_for_reading(kGamesFile);
    if (!fd.is_open() || !is_regular_file(fd)) {
      uncarried.push_back({kGamesFile, "", "it is no plain file that can be read"});
      return;
    }
    std::string text(games.size, '\0');
    if (!read_all_at(fd.get(), text.data(), text.size(), 0))
      throw LeagueReadError(std::string("cannot read ") + kGamesFile + ": " + std::strerror(errno));
    games_ = std::move(text);
  }
}

BackupSource::~BackupSource() = default;

std::size_t BackupSource::teams() const {
  std::size_t teams = 0;
  for (const std::string& name : index_) teams += !name.empty();
  return teams;
}

std::size_t BackupSource::games() const {
  std::size_t games = 0;
  for (const std::size_t records : records_) games += records;
  return games;
}

// Call it once, as it uses up the readers. Lines that have no value for a column leave it empty or
// end early.
void BackupSource::write(StreamOutput& out) {
  // Each line is put together in one string, kept from line to line.
  std::string line;
  auto put = [&](const std::vector<std::string>& fields) {
    line.clear();
    put_line(line, fields);
    out.append(line);
  };
  put(backup_headings());
  put({"BACKUP", "", kBackupVersion});
  for (int slot = 0; slot < kSlots; ++slot)
    if (!index_[slot].empty()) put({"TEAM", std::to_string(slot), text_field(index_[slot])});
  std::vector<std::string> fields;
  for (int slot = 0; slot < kSlots; ++slot) {
    if (!has_file_[slot]) continue;
    // Written even for a file without games, which keeps an empty data file apart from a missing
    // one.
    put({"FILE", std::to_string(slot)});
    // The records counted when the file was opened, and no more.
    for (std::size_t k = 0; k < records_[slot]; ++k) {
      const unsigned char* const record = files_[slot]->next_in_place();
      if (!record) break;
      put({"GAME", std::to_string(slot), text_field(record_date(record))});
      for (int row = 0; row < kRows; ++row) {
        // Left out to save space; the row number on the other lines still tells where each
        // belongs.
        if (is_plain_empty_row(record, row)) continue;
        fields = {"ROW", std::to_string(slot), text_field(field_text(record, name_offset(row))),
                  text_field(field_text(record, position_offset(row))), std::to_string(row)};
        for (int c = 0; c < kStats; ++c) fields.push_back(value_field(get_f32_le(record + stat_offset(row, c))));
        put(fields);
      }
    }
    files_[slot].reset();  // its reads are done: the buffer is the next file's
  }
  if (games_) {
    put({"SCHEDULE"});
    std::string_view rest = *games_;
    // Splits at line ends and also writes what follows the last one: "A\nB\n" gives "A", "B" and
    // an empty line, which records the final line end. An empty schedule file gives one empty
    // line.
    for (;;) {
      const std::size_t end = rest.find('\n');
      put({"GAMES", "", text_field(rest.substr(0, end))});
      if (end == std::string_view::npos) break;
      rest = rest.substr(end + 1);
    }
  }
  // Comes last, so a backup without it was cut short.
  put({"END"});
}

// On failure `problem` holds the reason and `bytes` only the part decoded so far.
bool backup_bytes(std::string_view text, std::string& bytes, std::string& problem) {
  bytes.clear();
  for (std::size_t at = 0; at < text.size();) {
    const auto c = static_cast<unsigned char>(text[at]);
    if (c == '%') {
      unsigned value = 0;
      // Both digits must lie within the text, so "%4" at its end is refused. Only capital hex
      // digits count: "%2A" gives byte 42, "%2a" fails.
      bool hex = at + 2 < text.size();
      for (std::size_t k = 1; hex && k <= 2; ++k) {
        const char h = text[at + k];
        const int digit = h >= '0' && h <= '9' ? h - '0' : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
        hex = digit >= 0;
        value = value * 16 + static_cast<unsigned>(digit);
      }
      if (!hex) {
        problem = "'%' is not followed by two hex digits";
        return false;
      }
      bytes += static_cast<char>(value);
      at += 3;
    } else if (c < 0x80) {
      bytes += static_cast<char>(c);
      ++at;
    } else {
      std::size_t length = 1;
      const long code = decode_utf8(text, at, length);
      // Malformed UTF-8 and a character outside the code page both end as -1 and share one
      // message.
      const int byte = code < 0 ? -1 : unicode_to_cp437(static_cast<char32_t>(code));
      if (byte < 0) {
        problem = "holds a character that code page 437 does not have";
        return false;
      }
      bytes += static_cast<char>(byte);
      at += length;
    }
  }
  return true;
}

// Ten characters starting with "0x" are raw bits and may give an infinity or NaN; any other text
// must be a finite number. On false, `value` may already have been overwritten.
bool backup_value(std::string_view text, float& value) {
  const std::string copy(text);
  if (copy.size() == 10 && copy.rfind("0x", 0) == 0) {
    char* end = nullptr;
    const unsigned long bits = std::strtoul(copy.c_str() + 2, &end, 16);
    if (*end != '\0') return false;
    const auto bits32 = static_cast<std::uint32_t>(bits);
    std::memcpy(&value, &bits32, sizeof value);
    return true;
  }
  if (copy.empty()) return false;
  char* end = nullptr;
  value = std::strtof(copy.c_str(), &end);
  // Refuses trailing characters, as in "12x", and numbers too large for a float, which strtof
  // returns as infinity.
  return *end == '\0' && std::isfinite(value);
}

}  // namespace dugout

/*
 * Converts between records in memory and the league's fixed-size binary layouts. Writing cuts or
 * pads each text to its field and emits each float as its bit pattern, low byte first; the file
 * helpers then write the joined bytes. Reading walks the same offsets, so both directions must
 * agree on field order and sizes. Junk after a NUL is written but dropped on reading, so decoding
 * and encoding again need not give the same bytes.
 */
#include "support/league_files.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace dugout {

namespace league_files {

std::uint32_t float_bits(float value) {
  std::uint32_t bits = 0;
  // Copies the representation; a plain conversion to an integer would turn 1.5 into 1.
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float float_from_bits(std::uint32_t bits) {
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

bool same_row(const Row& a, const Row& b) {
  if (a.name != b.name || a.position != b.position) return false;
  // Comparing bits tells -0.0 from 0.0, which == would not, and lets a NaN match itself.
  for (int c = 0; c < kStatCount; ++c)
    if (float_bits(a.stats[c]) != float_bits(b.stats[c])) return false;
  return true;
}

bool same_record(const Record& a, const Record& b) {
  if (a.date != b.date) return false;
  for (int r = 0; r < kRecordRows; ++r)
    if (!same_row(a.rows[r], b.rows[r])) return false;
  return true;
}

std::string name_field(const std::string& text, const std::string& junk) {
  std::string field(kFieldSize, '\0');
  // At most 14 bytes of text, so that a NUL still fits. Three bytes of text leave room for 11 of
  // junk from byte 4; 14 leave none.
  const std::size_t used = text.size() < kFieldSize - 1 ? text.size() : kFieldSize - 1;
  field.replace(0, used, text, 0, used);
  const std::size_t room = kFieldSize - used - 1;
  field.replace(used + 1, junk.size() < room ? junk.size() : room, junk, 0, room);
  return field;
}

std::string field_text(const std::string& bytes, std::size_t at) {
  // The loop does not check the end of `bytes`: without an earlier NUL, 14 bytes must exist from
  // `at`.
  std::size_t length = 0;
  while (length < kFieldSize - 1 && bytes[at + length] != '\0') ++length;
  return bytes.substr(at, length);
}

Row player(const std::string& name, const std::string& position, const std::vector<float>& stats) {
  Row row;
  row.name = name;
  row.position = position;
  for (std::size_t c = 0; c < stats.size() && c < kStatCount; ++c) row.stats[c] = stats[c];
  return row;
}

Record make_record(const std::string& date, const std::vector<Row>& players) {
  Record record;
  record.date = date;
  for (std::size_t r = 0; r < players.size() && r < kRecordRows; ++r) record.rows[r] = players[r];
  return record;
}

static void put_u32_le(std::string& out, std::uint32_t bits) {
  // 1.0f has the bits 0x3F800000 and is written as 00 00 80 3F, whatever the host's byte order.
  for (int b = 0; b < 4; ++b) out += static_cast<char>((bits >> (8 * b)) & 0xFFu);
}

static std::uint32_t get_u32_le(const std::string& bytes, std::size_t at) {
  std::uint32_t bits = 0;
  // The cast to unsigned char comes first: a signed char of 0x80 would extend its sign and set the
  // higher bytes too.
  for (std::size_t b = 0; b < 4; ++b)
    bits |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + b])) << (8 * b);
  return bits;
}

std::string encode_record(const Record& record) {
  std::string out;
  out.reserve(kRecordSize);
  out += name_field(record.date, record.date_junk);
  for (const Row& row : record.rows) {
    out += name_field(row.name, row.name_junk);
    out += name_field(row.position, row.position_junk);
    for (float value : row.stats) put_u32_le(out, float_bits(value));
  }
  return out;
}

std::string encode_records(const std::vector<Record>& records) {
  std::string out;
  for (const Record& record : records) out += encode_record(record);
  return out;
}

std::vector<Record> decode_records(const std::string& bytes, std::size_t* tail_bytes) {
  std::vector<Record> records;
  std::size_t at = 0;
  // Only whole records are decoded: 5000 bytes give one record and a tail of 285.
  for (; at + kRecordSize <= bytes.size(); at += kRecordSize) {
    Record record;
    record.date = field_text(bytes, at);
    for (int r = 0; r < kRecordRows; ++r) {
      // Row 2 of the first record starts at 15 + 94 * 2 = 203, and its values at 203 + 30 = 233.
      const std::size_t row_at = at + kFieldSize + kRowSize * static_cast<std::size_t>(r);
      Row& row = record.rows[r];
      row.name = field_text(bytes, row_at);
      row.position = field_text(bytes, row_at + kFieldSize);
      for (int c = 0; c < kStatCount; ++c)
        row.stats[c] = float_from_bits(get_u32_le(bytes, row_at + 2 * kFieldSize + 4 * static_cast<std::size_t>(c)));
    }
    records.push_back(record);
  }
  if (tail_bytes) *tail_bytes = bytes.size() - at;
  return records;
}

std::string index_bytes(const std::vector<std::string>& teams) {
  std::string out;
  // Writes 20 fields for any number of teams; names past the 20th are ignored.
  for (int k = 0; k < kTeamSlots; ++k)
    out += name_field(static_cast<std::size_t>(k) < teams.size() ? teams[k] : "");
  return out;
}

std::vector<std::string> parse_index(const std::string& bytes) {
  std::vector<std::string> slots(kTeamSlots);
  for (int k = 0; k < kTeamSlots; ++k) {
    const std::size_t at = kFieldSize * static_cast<std::size_t>(k);
    if (at >= bytes.size()) break;
    std::string field = bytes.substr(at, kFieldSize);
    // A file may end inside a field: with 47 bytes, slot 3 starts at 45 and gets two. Padding
    // keeps field_text within bounds.
    field.resize(kFieldSize, '\0');
    slots[k] = field_text(field, 0);
  }
  return slots;
}

std::string team_file_name(int slot) {
  std::string digits = std::to_string(slot);
  if (digits.size() < 2) digits = "0" + digits;
  return "team" + digits + ".sta";
}

static void write_bytes(const std::string& path, const std::string& bytes, std::ios::openmode mode) {
  std::ofstream out(path, std::ios::binary | mode);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing before the check flushes the buffer, so a failure that shows only then is reported
  // too.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path);
}

void write_index(const std::string& path, const std::vector<std::string>& teams) {
  write_bytes(path, index_bytes(teams), std::ios::trunc);
}

void write_team_file(const std::string& path, const std::vector<Record>& records) {
  write_bytes(path, encode_records(records), std::ios::trunc);
}

void append_records(const std::string& path, const std::vector<Record>& records) {
  write_bytes(path, encode_records(records), std::ios::app);
}

std::vector<Record> read_team_file(const std::string& path, std::size_t* tail_bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return decode_records(bytes, tail_bytes);
}

}  // namespace league_files

}  // namespace dugout

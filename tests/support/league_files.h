// The tests' own reader and writer of the league's files, built byte by byte
// from the documented layouts so that a test never checks the store with the
// store's own code:
//   "index.sta"   20 name fields of 15 bytes, slot k at 15 * k;
//   "teamNN.sta"  records of 4715 bytes back to back: a 15-byte date, then
//                 50 rows of 94 bytes (name 15, position 15, 16 values of
//                 4 bytes, IEEE single precision, little-endian).
// A name field is its text, a NUL, then whatever bytes the writer left; the
// reader takes the text up to the NUL, or the first 14 bytes without one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace dugout {

namespace league_files {

inline constexpr std::size_t kFieldSize = 15;
inline constexpr std::size_t kRowSize = 94;
inline constexpr std::size_t kRecordSize = 4715;
inline constexpr std::size_t kIndexSize = 300;
inline constexpr int kRecordRows = 50;
inline constexpr int kStatCount = 16;
inline constexpr int kTeamSlots = 20;

// One row of a record. The junk strings are written after the NUL of the
// name and position fields (cut so that the field stays 15 bytes).
struct Row {
  std::string name = "*";
  std::string position = "*";
  std::array<float, kStatCount> stats{};
  std::string name_junk;
  std::string position_junk;
};

struct Record {
  std::string date;
  std::array<Row, kRecordRows> rows{};
  std::string date_junk;
};

// Rows equal when texts match and every value matches bit for bit (so NaN
// payloads count); junk is ignored, as every reader must ignore it.
bool same_row(const Row& a, const Row& b);
bool same_record(const Record& a, const Record& b);

std::uint32_t float_bits(float value);
float float_from_bits(std::uint32_t bits);

// 15 bytes: text (cut to 14), NUL, then junk, then NULs up to the end.
std::string name_field(const std::string& text, const std::string& junk = "");
// Text of the 15-byte field at `at`: up to its NUL, at most 14 bytes.
std::string field_text(const std::string& bytes, std::size_t at);

// A player row with the given name, position and the first values of the
// 16 columns (the rest 0).
Row player(const std::string& name, const std::string& position,
           const std::vector<float>& stats = {});
// A record of `date` whose first rows are `players`, the rest empty rows.
Record make_record(const std::string& date, const std::vector<Row>& players = {});

std::string encode_record(const Record& record);
std::string encode_records(const std::vector<Record>& records);
// Whole records of `bytes`, in order; stray bytes after the last whole
// record are counted into *tail_bytes when given.
std::vector<Record> decode_records(const std::string& bytes, std::size_t* tail_bytes = nullptr);

// "index.sta" for the given teams in slots 0, 1, ...; free slots all NUL.
std::string index_bytes(const std::vector<std::string>& teams);
// The 20 slot texts of index bytes (short files leave the missing slots empty).
std::vector<std::string> parse_index(const std::string& bytes);

// "team00.sta" .. "team19.sta".
std::string team_file_name(int slot);

// File helpers on paths; they throw std::runtime_error when the file cannot
// be written or read.
void write_index(const std::string& path, const std::vector<std::string>& teams);
void write_team_file(const std::string& path, const std::vector<Record>& records);
void append_records(const std::string& path, const std::vector<Record>& records);
std::vector<Record> read_team_file(const std::string& path, std::size_t* tail_bytes = nullptr);

}  // namespace league_files

}  // namespace dugout

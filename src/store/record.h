// The snapshot record of a team data file and of the working copy "tempd.sta":
// 4715 bytes, a 15-byte game date, then 50 rows of 94 bytes (player name 15,
// position 15, the 16 stat values as IEEE single precision, little-endian).
// Every field goes through the explicit encoders below, so the files read
// the same on any host, whatever its byte order or struct padding.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/globals.h"

namespace dugout {

inline constexpr std::size_t kRecordSize = 4715;
inline constexpr std::size_t kRowSize = 94;
inline constexpr std::size_t kDateOffset = 0;
inline constexpr std::size_t kRowsOffset = kNameSize;
inline constexpr std::size_t kRowNameOffset = 0;
inline constexpr std::size_t kRowPositionOffset = kNameSize;
inline constexpr std::size_t kRowStatsOffset = 2 * kNameSize;
inline constexpr std::size_t kStatSize = 4;
static_assert(kRowStatsOffset + kStats * kStatSize == kRowSize);
static_assert(kRowsOffset + kRows * kRowSize == kRecordSize);

// One record exactly as it lies in the file.
using RecordBytes = std::array<unsigned char, kRecordSize>;

std::uint32_t get_u32_le(const unsigned char* at);
void put_u32_le(unsigned char* at, std::uint32_t value);
// Values move bit for bit: NaN payloads and signed zeros survive.
float get_f32_le(const unsigned char* at);
void put_f32_le(unsigned char* at, float value);

// Field addresses inside a record.
inline std::size_t row_offset(int row) { return kRowsOffset + kRowSize * static_cast<std::size_t>(row); }
inline std::size_t name_offset(int row) { return row_offset(row) + kRowNameOffset; }
inline std::size_t position_offset(int row) { return row_offset(row) + kRowPositionOffset; }
inline std::size_t stat_offset(int row, int column) {
  return row_offset(row) + kRowStatsOffset + kStatSize * static_cast<std::size_t>(column);
}

// Text of a name field of the record: up to its NUL, at most 14 bytes.
std::string_view field_text(const unsigned char* record, std::size_t offset);
std::string_view field_text(const RecordBytes& record, std::size_t offset);
std::string_view record_date(const unsigned char* record);
std::string_view record_date(const RecordBytes& record);

// A record taken apart, beside the team page rather than in it: the date,
// the 50 names and positions as raw 15-byte fields (bytes after a NUL
// included) and the values by stat column, like `data`. For a writer that
// builds records of its own, such as the import.
struct SnapshotRecord {
  char date[kNameSize];
  char temp_name[kRows][kNameSize];
  char temp_pos[kRows][kNameSize];
  float temp_data[kStats][kRows];
};

void decode_record(const RecordBytes& bytes, SnapshotRecord& record);
void encode_record(const SnapshotRecord& record, RecordBytes& bytes);

// Fills a team page from a record: names and positions as texts (the
// page's bytes after each NUL keep what they held), values as stored.
void record_to_page(const RecordBytes& record, TeamPage& page);
// Writes a team page's rows into a record, keeping its date: names and
// positions as texts over the record's fields, values as stored.
void page_to_record(const TeamPage& page, RecordBytes& record);
// A new record: the 15 bytes of `date` and the page's rows as memory holds them.
void page_as_new_record(const char (&date)[kNameSize], const TeamPage& page, RecordBytes& record);
// Every row of the page becomes an empty row: name "*", position "*", 0.0.
void clear_data(TeamPage& page);

}  // namespace dugout

/*
 * Converts between a record's file bytes and two in-memory forms, SnapshotRecord and TeamPage. The
 * offsets from the header say where each field lies, and stat values pass through the
 * little-endian helpers, which build on the 32-bit integer pair. The decode and encode pair, like
 * a new record made from a page, moves name fields as raw 15-byte blocks, while the other page
 * conversions move only their texts. No state is kept between calls, and callers own every buffer.
 */
#include "store/record.h"

#include <cstring>

#include "model/name_field.h"

namespace dugout {

std::uint32_t get_u32_le(const unsigned char* at) {
  // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more shifted by
  // 24 would reach the sign bit. Bytes 01 02 00 00 give 1 + 2 * 256 = 513.
  return static_cast<std::uint32_t>(at[0]) | static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

void put_u32_le(unsigned char* at, std::uint32_t value) {
  at[0] = static_cast<unsigned char>(value & 0xFFu);
  at[1] = static_cast<unsigned char>((value >> 8) & 0xFFu);
  at[2] = static_cast<unsigned char>((value >> 16) & 0xFFu);
  at[3] = static_cast<unsigned char>((value >> 24) & 0xFFu);
}

// memcpy between the bit pattern and the float keeps every bit; a cast or a
// union read through a double could quiet a signalling NaN.
float get_f32_le(const unsigned char* at) {
  const std::uint32_t bits = get_u32_le(at);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

void put_f32_le(unsigned char* at, float value) {
  std::uint32_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  put_u32_le(at, bits);
}

// The view owns no bytes, so the record must outlive it and stay unchanged while it is in use.
std::string_view field_text(const unsigned char* record, std::size_t offset) {
  return name_text(reinterpret_cast<const char*>(record + offset));
}

std::string_view field_text(const RecordBytes& record, std::size_t offset) {
  return field_text(record.data(), offset);
}

std::string_view record_date(const unsigned char* record) { return field_text(record, kDateOffset); }
std::string_view record_date(const RecordBytes& record) { return record_date(record.data()); }

void decode_record(const RecordBytes& bytes, SnapshotRecord& record) {
  std::memcpy(record.date, bytes.data() + kDateOffset, kNameSize);
  for (int r = 0; r < kRows; ++r) {
    std::memcpy(record.temp_name[r], bytes.data() + name_offset(r), kNameSize);
    std::memcpy(record.temp_pos[r], bytes.data() + position_offset(r), kNameSize);
    // The file runs row by row, memory column by column, hence the swapped indexes: row 2, column
    // 3 is read at 15 + 2 * 94 + 30 + 3 * 4 = 245.
    for (int c = 0; c < kStats; ++c) record.temp_data[c][r] = get_f32_le(bytes.data() + stat_offset(r, c));
  }
}

// Overwrites all 4715 bytes, so what the buffer held before does not matter.
void encode_record(const SnapshotRecord& record, RecordBytes& bytes) {
  std::memcpy(bytes.data() + kDateOffset, record.date, kNameSize);
  for (int r = 0; r < kRows; ++r) {
    std::memcpy(bytes.data() + name_offset(r), record.temp_name[r], kNameSize);
    std::memcpy(bytes.data() + position_offset(r), record.temp_pos[r], kNameSize);
    for (int c = 0; c < kStats; ++c) put_f32_le(bytes.data() + stat_offset(r, c), record.temp_data[c][r]);
  }
}

namespace {

// A text written over a record's field the way a C string copy would: the
// text and its NUL, the rest of the field as it was.
void copy_text_into(RecordBytes& record, std::size_t offset, const char* field) {
  const std::string_view text = name_text(field);
  std::memcpy(record.data() + offset, text.data(), text.size());
  // A text has at most 14 bytes, so the NUL stays inside the 15-byte field. "Al" over "Robert"
  // leaves A, l, NUL, e, r, t.
  record[offset + text.size()] = '\0';
}

}  // namespace

void record_to_page(const RecordBytes& record, TeamPage& page) {
  for (int r = 0; r < kRows; ++r) {
    name_copy(page.name[r], field_text(record, name_offset(r)));
    name_copy(page.position[r], field_text(record, position_offset(r)));
    for (int c = 0; c < kStats; ++c) page.data[c][r] = get_f32_le(record.data() + stat_offset(r, c));
  }
}

// The record must already be filled: its date and the bytes after each new NUL stay as they were.
void page_to_record(const TeamPage& page, RecordBytes& record) {
  for (int r = 0; r < kRows; ++r) {
    copy_text_into(record, name_offset(r), page.name[r]);
    copy_text_into(record, position_offset(r), page.position[r]);
    for (int c = 0; c < kStats; ++c) put_f32_le(record.data() + stat_offset(r, c), page.data[c][r]);
  }
}

void page_as_new_record(const char (&date)[kNameSize], const TeamPage& page, RecordBytes& record) {
  std::memcpy(record.data() + kDateOffset, date, kNameSize);
  for (int r = 0; r < kRows; ++r) {
    std::memcpy(record.data() + name_offset(r), page.name[r], kNameSize);
    std::memcpy(record.data() + position_offset(r), page.position[r], kNameSize);
    for (int c = 0; c < kStats; ++c) put_f32_le(record.data() + stat_offset(r, c), page.data[c][r]);
  }
}

// The zeros are +0.0, stored as four zero bytes each, which lets the season fold skip such a row
// as blank.
void clear_data(TeamPage& page) {
  for (int r = 0; r < kRows; ++r) {
    name_copy(page.name[r], kEmptyMark);
    name_copy(page.position[r], kEmptyMark);
    for (int c = 0; c < kStats; ++c) page.data[c][r] = 0.0f;
  }
}

}  // namespace dugout

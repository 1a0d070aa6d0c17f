// Name fields: 15 bytes of NUL-terminated text. Only the text up to the NUL
// counts; a field without a NUL is read as its first 14 bytes, so no reader
// ever runs past its field.
#pragma once

#include <string_view>

#include "model/globals.h"

namespace dugout {

// The text of a field: at most kNameSize - 1 bytes, never past the field.
std::string_view name_text(const char* field);

// Byte comparison of the texts of two fields (or a field and a literal).
bool name_eq(const char* a, const char* b);

// Copies the text of src (cut to 14 bytes) and its NUL into dst; the bytes
// after the NUL keep what they held, as a C string copy would leave them.
void name_copy(char* dst, std::string_view src);

// Upper-cases a to z only; every other byte stays.
void upper_case(char* text);

// The empty-row marker of names and positions.
inline constexpr const char* kEmptyMark = "*";
inline bool is_empty_row_name(const char* field) { return name_eq(field, kEmptyMark); }

}  // namespace dugout

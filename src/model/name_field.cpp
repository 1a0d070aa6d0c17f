/*
 * Reads, compares, copies and upper-cases fixed-size name fields, counting only the text before
 * the NUL.
 */
#include "model/name_field.h"

#include <cstring>

namespace dugout {

std::string_view name_text(const char* field) {
  return {field, ::strnlen(field, kNameSize - 1)};
}

bool name_eq(const char* a, const char* b) { return name_text(a) == name_text(b); }

void name_copy(char* dst, std::string_view src) {
  if (src.size() > kNameSize - 1) src = src.substr(0, kNameSize - 1);
  // memmove allows src to be a part of dst itself.
  std::memmove(dst, src.data(), src.size());
  dst[src.size()] = '\0';
}

void upper_case(char* text) {
  for (; *text; ++text)
    if (*text >= 'a' && *text <= 'z') *text = static_cast<char>(*text - 'a' + 'A');
}

}  // namespace dugout

/*
 * Appends formatted text by measuring it in one pass and writing it in a second.
 */
#include "base/text_format.h"

#include <cstdio>

namespace dugout {

void append_vformat(std::string& out, const char* format, va_list args) {
  va_list again;
  // The measuring pass uses up args, so the writing pass needs its own copy.
  va_copy(again, args);
  const int size = std::vsnprintf(nullptr, 0, format, args);
  if (size > 0) {
    const std::size_t old = out.size();
    out.resize(old + static_cast<std::size_t>(size) + 1);
    std::vsnprintf(out.data() + old, static_cast<std::size_t>(size) + 1, format, again);
    out.resize(old + static_cast<std::size_t>(size));
  }
  va_end(again);
}

}  // namespace dugout

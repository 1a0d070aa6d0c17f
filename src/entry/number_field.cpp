#include "entry/number_field.h"

#include "console/console.h"

namespace dugout {

Count parse_count(std::string_view taken) {
  Count count;
  // Built from the last digit to the first, each step in single precision,
  // so a count is exactly the float the scorekeeper's four digits spell.
  float multiplier = 1.0f;
  for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
    if (*it < '0' || *it > '9') {
      count.valid = false;
      continue;
    }
    count.value += static_cast<float>(*it - '0') * multiplier;
    multiplier *= 10.0f;
  }
  if (!count.valid) count.value = 0.0f;
  return count;
}

Count read_count() {
  char get_data[kCountChars];
  int taken = 0;
  bool line_ended = false;
  while (taken < kCountChars) {
    int ch = stream_getchar();
    if (ch == '\n') {
      line_ended = true;
      break;
    }
    get_data[taken++] = static_cast<char>(ch);
  }
  if (!line_ended) {
    // One line read, as the menus do: a longer line leaves its tail for the
    // next field rather than growing a buffer.
    char pause[80];
    stream_gets(pause, sizeof pause);
  }
  return parse_count({get_data, static_cast<std::size_t>(taken)});
}

}  // namespace dugout

#include "reports/export_number.h"

#include <charconv>
#include <cmath>

namespace dugout {

std::string number_text(float value) {
  if (!std::isfinite(value)) return "";
  if (value == 0.0f) return "0";  // also -0: a count of minus nothing reads oddly
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace dugout

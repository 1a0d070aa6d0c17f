#include "reports/export_number.h"

#include <charconv>
#include <cmath>

namespace dugout {

std::string number_text(float value) {
  if (!std::isfinite(value)) return "";
  if (value == 0.0f) return "0";  // also -0: a count of minus nothing reads oddly
  char buffer[32];
  // Most values are counts: a whole number below 100000 is the digits of
  // the integer, exactly what the shortest form gives for it (from 100000
  // on, "1e+05" is shorter), and far quicker to write.
  if (std::fabs(value) < 100000.0f && value == std::trunc(value)) {
    auto digits = std::to_chars(buffer, buffer + sizeof buffer, static_cast<long>(value));
    return std::string(buffer, digits.ptr);
  }
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

}  // namespace dugout

#include "base/formula_guard.h"

namespace dugout {

namespace {

// Apostrophes, then one of the characters a formula starts with.
bool reads_as_formula(std::string_view text) {
  const std::size_t first = text.find_first_not_of('\'');
  return first != std::string_view::npos && std::string_view("=+-@").find(text[first]) != std::string_view::npos;
}

}  // namespace

std::string formula_guarded(std::string_view text) {
  return reads_as_formula(text) ? "'" + std::string(text) : std::string(text);
}

std::string_view formula_unguarded(std::string_view field) {
  return !field.empty() && field[0] == '\'' && reads_as_formula(field) ? field.substr(1) : field;
}

}  // namespace dugout

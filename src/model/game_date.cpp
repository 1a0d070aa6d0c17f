/*
 * Reads game dates in two ways. As typed, a text is cut by split_date into parts that
 * date_parts_valid accepts, which serves the validity check and date_order. As a calendar date,
 * calendar_day takes digits only and gives a short year its century, which lets nearest_dates
 * measure distances. plain_date rewrites a date with a four-digit year in the short form and
 * checks the result by the typed rule.
 */
#include "model/game_date.h"

#include <algorithm>
#include <utility>

namespace dugout {

int date_part_value(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || (text[at] >= '\t' && text[at] <= '\r'))) ++at;
  int sign = 1;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) sign = text[at++] == '-' ? -1 : 1;
  int value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) value = value * 10 + (text[at] - '0');
  return sign * value;
}

bool date_parts_valid(std::string_view month, std::string_view day, std::string_view year) {
  const int m = date_part_value(month), d = date_part_value(day);
  // A year of letters also has the value 0, so zero is taken only when spelled 0 or 00.
  const bool year_wrong = year != "00" && year != "0" && date_part_value(year) == 0;
  return m >= 1 && m <= 12 && d >= 1 && d <= 31 && !year_wrong;
}

namespace {

// The three parts of a date text as the dialog joined them: each of 1 or
// 2 characters, valid by the dialog's rule. A part may itself hold a "/"
// (a month typed "5/" gives 5//25/24), so every way of cutting the text
// into three such parts is tried; the first that is valid counts.
bool split_date(std::string_view date, std::string_view (&parts)[3]) {
  for (std::size_t month = 1; month <= kDatePartChars; ++month)
    for (std::size_t day = 1; day <= kDatePartChars; ++day) {
      const std::size_t day_at = month + 1, year_at = day_at + day + 1;
      // Passing this also puts both slash positions tested below inside the text. For 5//25/24
      // only month 2 and day 2 leave a year of two characters, which cuts it into 5/, 25 and 24.
      if (year_at >= date.size() || date.size() - year_at > kDatePartChars) continue;
      if (date[month] != '/' || date[day_at + day] != '/') continue;
      parts[0] = date.substr(0, month);
      parts[1] = date.substr(day_at, day);
      parts[2] = date.substr(year_at);
      if (date_parts_valid(parts[0], parts[1], parts[2])) return true;
    }
  return false;
}

}  // namespace

bool game_date_valid(std::string_view date) {
  std::string_view parts[3];
  return split_date(date, parts);
}

bool date_order(std::string_view date, DateOrder& order) {
  std::string_view parts[3];
  if (!split_date(date, parts)) return false;
  // DateOrder compares year, month, day, while the parts stand month, day, year. 5/4/99 gives 99,
  // 5, 4 and sorts after 5/4/05.
  order = {date_part_value(parts[2]), date_part_value(parts[0]), date_part_value(parts[1])};
  return true;
}

bool calendar_day(std::string_view date, long& day) {
  // Month and day of one or two digits, a year of one, two or four.
  int parts[3] = {0, 0, 0};
  std::size_t digits[3] = {0, 0, 0};
  std::size_t part = 0;
  for (char c : date) {
    if (c == '/') {
      // A third slash ends here, before `part` could index past the arrays.
      if (++part == 3) return false;
    } else if (c >= '0' && c <= '9') {
      parts[part] = parts[part] * 10 + (c - '0');
      // Four digits at most keep each value under 10000, however long the text.
      if (++digits[part] > 4) return false;
    } else {
      return false;
    }
  }
  if (part != 2 || digits[0] == 0 || digits[0] > 2 || digits[1] == 0 || digits[1] > 2 || digits[2] == 0 ||
      digits[2] == 3)
    return false;
  const int month = parts[0], day_of_month = parts[1];
  int year = parts[2];
  if (month < 1 || month > 12 || day_of_month < 1 || day_of_month > 31) return false;
  // 49 becomes 2049 and 50 becomes 1950; a four-digit year stays as written.
  if (digits[2] <= 2) year += year >= 50 ? 1900 : 2000;
  // An ordering number, not a count of days: every month takes 31 places, so 4/30/24 gives 753082
  // and 5/1/24 gives 753084.
  day = (static_cast<long>(year) * 12 + month) * 31 + day_of_month;
  return true;
}

namespace {

// A part of digits alone, `least` to `most` of them; -1 otherwise.
int digits_value(std::string_view text, std::size_t least, std::size_t most) {
  if (text.size() < least || text.size() > most) return -1;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

std::vector<std::string> nearest_dates(const std::vector<std::string>& dates, std::string_view date, std::size_t count) {
  if (dates.size() <= count) return dates;
  long wanted = 0;
  const bool dated = calendar_day(date, wanted);
  std::vector<std::pair<long, std::size_t>> distance;  // and the place in `dates`
  for (std::size_t i = 0; i < dates.size(); ++i) {
    long day = 0;
    const long far = 1L << 40;
    // A date without a calendar day gets a distance beyond any real one. When `date` itself has
    // none, all get it, and the stable sort then keeps the first `count`.
    distance.emplace_back(dated && calendar_day(dates[i], day) ? (day > wanted ? day - wanted : wanted - day) : far, i);
  }
  std::stable_sort(distance.begin(), distance.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  distance.resize(count);
  // Back to the order of `dates`, by the saved places.
  std::sort(distance.begin(), distance.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
  std::vector<std::string> nearest;
  for (const auto& [far, at] : distance) nearest.push_back(dates[at]);
  return nearest;
}

bool is_plain_date(std::string_view date) {
  return game_date_valid(date) && date.find_first_not_of("0123456789/") == std::string_view::npos;
}

std::optional<std::string> plain_date(std::string_view text) {
  int month = -1, day = -1, year = -1;
  const std::size_t first = text.find_first_of("/-");
  if (first == std::string_view::npos) return std::nullopt;
  const char mark = text[first];
  const std::size_t second = text.find(mark, first + 1);
  // Exactly two marks of the same kind are needed: 5/4-2024 has one slash and is refused.
  if (second == std::string_view::npos || text.find(mark, second + 1) != std::string_view::npos) return std::nullopt;
  const std::string_view a = text.substr(0, first), b = text.substr(first + 1, second - first - 1),
                         c = text.substr(second + 1);
  if (mark == '/') {
    month = digits_value(a, 1, 2), day = digits_value(b, 1, 2), year = digits_value(c, 4, 4);
  } else {
    year = digits_value(a, 4, 4), month = digits_value(b, 1, 2), day = digits_value(c, 1, 2);
  }
  if (month < 0 || day < 0 || year < 1950 || year > 2049) return std::nullopt;
  const std::string two = std::to_string(year % 100);
  // 2005 % 100 is 5, which needs its zero back to give 5/4/05.
  std::string plain = std::to_string(month) + "/" + std::to_string(day) + "/" + (two.size() == 1 ? "0" + two : two);
  // Months such as 0 or 13 pass digits_value and are refused here.
  if (!game_date_valid(plain)) return std::nullopt;
  return plain;
}

}  // namespace dugout

// The rules a game date is taken by: month, day and year as typed, each of
// one or two characters, joined by "/". Dates are kept as the text typed,
// so 5/7/93 and 05/07/93 are two dates.
#pragma once

#include <compare>
#include <string_view>

namespace dugout {

inline constexpr int kDatePartChars = 2;

// The value of a date part as C's atoi reads it: leading blanks, an
// optional sign, then the digits up to the first other character.
int date_part_value(std::string_view text);

// Month 1 to 12, day 1 to 31 (any month), and a year whose value is not 0
// unless typed "0" or "00".
bool date_parts_valid(std::string_view month, std::string_view day, std::string_view year);

// A whole date text as the dialog stores it: three parts of 1 or 2
// characters joined by "/", valid as above. A part may hold a "/" itself:
// a month typed "5/" and the day 25 give 5//25/24, a valid date.
bool game_date_valid(std::string_view date);

// The order of game dates for a range: year, then month, then day, by the
// values of the parts as typed (a two-digit year gets no century). False
// for a text that is no valid date.
struct DateOrder {
  int year, month, day;
  auto operator<=>(const DateOrder&) const = default;
};
bool date_order(std::string_view date, DateOrder& order);

// A day of the calendar for a date that reads as month/day/year (digits
// only: a month and a day of one or two, a year of two, 1950 to 2049, or of
// four), comparable across dates: the order games are listed in. False for
// a text that is no such date.
bool calendar_day(std::string_view date, long& day);

}  // namespace dugout

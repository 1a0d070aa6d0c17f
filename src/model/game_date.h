// The rules a game date is taken by: month, day and year as typed, each of
// one or two characters, joined by "/". Dates are kept as the text typed,
// so 5/7/93 and 05/07/93 are two dates.
#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The few of `dates` nearest to `date` by calendar day (every date when
// they are `count` or fewer), in the order of `dates`: what a message
// names of a team's dates when `date` is none of them. Dates that are no
// calendar day come last; all come in their order when `date` is none.
std::vector<std::string> nearest_dates(const std::vector<std::string>& dates, std::string_view date, std::size_t count);

// A date of digits and slashes alone (5/4/24, 05/04/24, not 1x/4/24):
// one whose calendar day two texts can share.
bool is_plain_date(std::string_view date);

// The text the date dialog stores for a date written with a four-digit
// year (5/4/2024, 05/04/2024) or in ISO form (2024-05-04), as it is typed
// plainly there: month and day without a leading zero, the year's last
// two digits (5/4/24). Only for years 1950 to 2049, which two digits name
// as calendar_day reads them; nothing for any other text.
std::optional<std::string> plain_date(std::string_view text);

}  // namespace dugout

// Game dates as the date dialog takes them, and their order for a range.
#include <gtest/gtest.h>

#include "model/game_date.h"

namespace dugout {
namespace {

TEST(GameDate, TakenAsTheDateDialogTakesThem) {
  struct Case {
    const char* date;
    bool valid;
  };
  // The day is checked against 31 only, not against its month, so 2/31 passes. A part counts by
  // the digits it starts with, which lets 1x pass as 1. The year may be 0 or 00 but not 000.
  const Case cases[] = {
      {"5/7/93", true},   {"05/07/93", true}, {"2/31/93", true}, {"1/1/0", true},   {"1/1/00", true},
      {"1x/7/93", true},  {"12/31/-1", true}, {"0/7/93", false}, {"13/7/93", false}, {"5/0/93", false},
      {"5/32/93", false}, {"5/7/x", false},   {"5/7/000", false}, {"5/7", false},    {"5/7/93/1", false},
      {"/7/93", false},   {"5//93", false},   {"", false},
      // A part typed with a slash in it, as the dialog stores it.
      {"5//25/24", true}, {"5/1//24", true},  {"1x/3/93", true},  {"5///93", false}, {"13//1/93", false},
  };
  for (const Case& c : cases) EXPECT_EQ(game_date_valid(c.date), c.valid) << c.date;
}

TEST(GameDate, OrderIsYearMonthDayOfTheTypedValues) {
  DateOrder a, b, c;
  // The three are in order by value, 92/12/31, 93/1/2, 93/1/10. Compared as text, 01/10/93 would
  // come before 1/2/93.
  ASSERT_TRUE(date_order("12/31/92", a));
  ASSERT_TRUE(date_order("1/2/93", b));
  ASSERT_TRUE(date_order("01/10/93", c));
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);
  DateOrder same;
  ASSERT_TRUE(date_order("1/02/93", same));
  EXPECT_EQ(same, b) << "a leading zero is another text but the same day";
  EXPECT_FALSE(date_order("13/1/93", same));
  DateOrder slashed;
  ASSERT_TRUE(date_order("5//25/24", slashed)) << "a month typed 5/ is month 5";
  // The members are year, month, day, so comparing them in turn gives the order of the days.
  EXPECT_EQ(slashed, (DateOrder{24, 5, 25}));
}

TEST(GameDate, CalendarDaysOfTwoAndFourDigitYearsInOneOrder) {
  struct Case {
    const char* earlier;
    const char* later;
  };
  // Two-digit years from 50 on belong to the 1900s and those up to 49 to the 2000s: 12/31/49 is in
  // 2049, one day before 1/1/2050, and 1/1/50 is in 1950.
  const Case cases[] = {
      {"12/31/92", "1/1/93"}, {"9/30/1993", "10/1/93"}, {"12/31/49", "1/1/2050"},
      {"1/1/50", "12/31/1950"}, {"4/5/93", "4/6/93"},
  };
  for (const Case& c : cases) {
    long a = 0, b = 0;
    ASSERT_TRUE(calendar_day(c.earlier, a)) << c.earlier;
    ASSERT_TRUE(calendar_day(c.later, b)) << c.later;
    EXPECT_LT(a, b) << c.earlier << " " << c.later;
  }
  long same = 0, other = 0;
  ASSERT_TRUE(calendar_day("04/05/93", same));
  ASSERT_TRUE(calendar_day("4/5/1993", other));
  EXPECT_EQ(same, other);
  // Stricter than game_date_valid, which takes 5//25/24: here each part must be a plain number,
  // and the year has two or four digits.
  for (const char* text : {"13/1/93", "1/32/93", "1/1/993", "5//25/24", "1/1", "a/1/93", "1/1/93-2", "", "1/1/12345"})
    EXPECT_FALSE(calendar_day(text, same)) << text;
}

TEST(GameDate, FourDigitYearsAndIsoDatesAsTheDialogStoresThemTypedPlainly) {
  struct Case {
    const char* written;
    const char* plain;  // nullptr: no such date
  };
  // Only four-digit years from 1950 to 2049 can be shortened, as two digits cannot tell others
  // apart. 5/4/24 gives nothing because it is already in the plain form.
  const Case cases[] = {
      {"5/4/2024", "5/4/24"}, {"05/04/2024", "5/4/24"}, {"2024-05-04", "5/4/24"}, {"1993-4-5", "4/5/93"},
      {"1/1/2000", "1/1/00"}, {"12/31/1950", "12/31/50"}, {"12/31/2049", "12/31/49"}, {"5/4/1949", nullptr},
      {"5/4/2050", nullptr},  {"13/4/2024", nullptr},     {"2024-05-32", nullptr},   {"5/4/24", nullptr},
      {"2024/05/04", nullptr}, {"5-4-2024", nullptr},     {"5/4/2024/1", nullptr},   {"", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> plain = plain_date(c.written);
    EXPECT_EQ(plain.has_value(), c.plain != nullptr) << c.written;
    // Both are tested so that a wrong answer is reported once by the check above, without reading
    // an empty optional or comparing with a null pointer.
    if (plain && c.plain) {
      EXPECT_EQ(*plain, c.plain) << c.written;
    }
  }
}

TEST(GameDate, TheNearestDatesOfATeamAreTheFewClosestDaysInTheirOrder) {
  const std::vector<std::string> dates = {"4/5/93", "4/6/93", "4/20/93", "5/1/93", "5/2/93", "5/3/93", "1x/2/93"};
  // 5/2 is the day itself, 5/1 and 5/3 are one day off. They come back in the list's order, not by
  // distance, and the zeros in 05/02/93 do not matter.
  EXPECT_EQ(nearest_dates(dates, "05/02/93", 3), (std::vector<std::string>{"5/1/93", "5/2/93", "5/3/93"}));
  EXPECT_EQ(nearest_dates(dates, "4/7/93", 2), (std::vector<std::string>{"4/5/93", "4/6/93"}));
  EXPECT_EQ(nearest_dates(dates, "x", 2), (std::vector<std::string>{"4/5/93", "4/6/93"}))
      << "a date that is no day: the first ones";
  // The list is returned whole, with 1x/2/93 still at its end.
  EXPECT_EQ(nearest_dates(dates, "4/7/93", 10), dates) << "few enough: all of them";
}

}  // namespace
}  // namespace dugout

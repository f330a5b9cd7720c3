/*
 * Checks a parser for the date forms used in HTTP headers: the fixed-length form, the older RFC
 * 850 form and the one written by asctime. Parse takes the text and a current time and returns UTC
 * seconds, or nothing if the text does not fit. One parameterised test runs both tables, the
 * accepted texts and the refused ones.
 */
#include "framework/web/HttpDate.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::chrono;

// The clock the two-digit years are read against: 2026-06-01.
const sys_seconds kNow = sys_days{year{2026} / 6 / 1};

sys_seconds At(int y, unsigned m, unsigned d, int hh, int mm, int ss) {
  return sys_days{year{y} / month{m} / day{d}} + hours(hh) + minutes(mm) + seconds(ss);
}

// The name becomes part of the test name, so it must be unique within its table and made of
// letters and digits. An empty expected value means that the text must be refused.
struct DateCase {
  std::string name;
  std::string text;
  std::optional<sys_seconds> expected;
};

class HttpDateTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(HttpDateTest, ReadsTheThreeFormsAndNothingElse) {
  const DateCase& c = GetParam();
  // Passing a fixed time instead of the system clock keeps the two-digit year cases stable as
  // years go by.
  EXPECT_EQ(HttpDate::Parse(c.text, kNow), c.expected) << c.text;
}

// The instant that the three forms spell in their own way.
const sys_seconds kExample = At(1994, 11, 6, 8, 49, 37);

// A two-digit year is placed near the given clock: 30 is read as 2030, but 77 as 2077 would lie
// more than 50 years ahead, so it becomes 1977. Second 60 is accepted for leap seconds and carried
// over, so 23:59:60 on 31 December 2016 becomes midnight on 1 January 2017.
INSTANTIATE_TEST_SUITE_P(
    Forms, HttpDateTest,
    ::testing::Values(
        DateCase{"ImfFixdate", "Sun, 06 Nov 1994 08:49:37 GMT", kExample},
        DateCase{"Rfc850", "Sunday, 06-Nov-94 08:49:37 GMT", kExample},
        DateCase{"Asctime", "Sun Nov  6 08:49:37 1994", kExample},
        DateCase{"AsctimeTwoDigitDay", "Wed Nov 16 08:49:37 1994", At(1994, 11, 16, 8, 49, 37)},
        DateCase{"SurroundingSpaces", "  Sun, 06 Nov 1994 08:49:37 GMT \t", kExample},
        DateCase{"LeapDay", "Thu, 29 Feb 2024 23:59:59 GMT", At(2024, 2, 29, 23, 59, 59)},
        DateCase{"LeapSecond", "Sat, 31 Dec 2016 23:59:60 GMT", At(2017, 1, 1, 0, 0, 0)},
        // The day name is not checked against the date.
        DateCase{"WrongDayName", "Mon, 06 Nov 1994 08:49:37 GMT", kExample},
        DateCase{"Rfc850NearFuture", "Monday, 01-Jan-30 00:00:00 GMT", At(2030, 1, 1, 0, 0, 0)},
        DateCase{"Rfc850FarFutureIsPast", "Monday, 01-Jan-77 00:00:00 GMT", At(1977, 1, 1, 0, 0, 0)},
        DateCase{"Rfc850ThisYear", "Monday, 01-Jun-26 00:00:00 GMT", At(2026, 6, 1, 0, 0, 0)}),
    [](const auto& info) { return info.param.name; });

// Most of these differ from a valid text in one detail. Fields have fixed widths, so a one-digit
// day needs its zero, or a second space in the asctime form. The -6 case fills two columns but
// must not pass as a signed number. Dates are checked against the calendar: 2100 is divisible by
// 100 but not by 400, so it has no 29 February.
INSTANTIATE_TEST_SUITE_P(
    Refused, HttpDateTest,
    ::testing::Values(
        DateCase{"Empty", "", std::nullopt},
        DateCase{"NoZone", "Sun, 06 Nov 1994 08:49:37", std::nullopt},
        DateCase{"OtherZone", "Sun, 06 Nov 1994 08:49:37 UTC", std::nullopt},
        DateCase{"Offset", "Sun, 06 Nov 1994 08:49:37 +0000", std::nullopt},
        DateCase{"OneDigitDay", "Sun, 6 Nov 1994 08:49:37 GMT", std::nullopt},
        DateCase{"TwoDigitYear", "Sun, 06 Nov 94 08:49:37 GMT", std::nullopt},
        DateCase{"Rfc850FourDigitYear", "Sunday, 06-Nov-1994 08:49:37 GMT", std::nullopt},
        DateCase{"Rfc850ShortDay", "Sun, 06-Nov-94 08:49:37 GMT", std::nullopt},
        DateCase{"AsctimeOneSpace", "Sun Nov 6 08:49:37 1994", std::nullopt},
        DateCase{"LowerCase", "sun, 06 nov 1994 08:49:37 GMT", std::nullopt},
        DateCase{"UnknownDay", "Sux, 06 Nov 1994 08:49:37 GMT", std::nullopt},
        DateCase{"UnknownMonth", "Sun, 06 Nox 1994 08:49:37 GMT", std::nullopt},
        DateCase{"NoSuchDay", "Tue, 31 Feb 1995 08:49:37 GMT", std::nullopt},
        DateCase{"NotALeapYear", "Tue, 29 Feb 2100 00:00:00 GMT", std::nullopt},
        DateCase{"DayZero", "Tue, 00 Nov 1994 08:49:37 GMT", std::nullopt},
        DateCase{"Hour24", "Sun, 06 Nov 1994 24:00:00 GMT", std::nullopt},
        DateCase{"Minute60", "Sun, 06 Nov 1994 08:60:00 GMT", std::nullopt},
        DateCase{"Second61", "Sun, 06 Nov 1994 08:49:61 GMT", std::nullopt},
        DateCase{"Trailing", "Sun, 06 Nov 1994 08:49:37 GMT x", std::nullopt},
        DateCase{"Truncated", "Sun, 06 Nov 1994 08:4", std::nullopt},
        DateCase{"Signs", "Sun, -6 Nov 1994 08:49:37 GMT", std::nullopt},
        DateCase{"Number", "784111777", std::nullopt}),
    [](const auto& info) { return info.param.name; });

}  // namespace

/*
 * Turns the text of an HTTP date into a UTC instant by trying one reader per form on the trimmed
 * text. Each reader takes its own copy of the Cursor, so a failed attempt consumes nothing for the
 * next. It may leave values in the shared Fields, but a reader that succeeds has overwritten all
 * of them and reached the end of the text. ToInstant then checks the ranges, after FullYear has
 * settled the century of a two-digit year.
 */
#include "framework/web/HttpDate.h"

#include <array>

namespace {

using namespace std::chrono;

// The day tables serve just to recognise a name; the index found is not used.
constexpr std::array<std::string_view, 7> kDays = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
constexpr std::array<std::string_view, 7> kLongDays = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                       "Friday", "Saturday", "Sunday"};
// Order matters here: ReadMonth takes the index plus one as the month number.
constexpr std::array<std::string_view, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                      "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Reads the text from the front; every step fails without consuming on a mismatch.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : rest_(text) {}

  bool Literal(std::string_view expected) {
    if (!rest_.starts_with(expected)) return false;
    rest_.remove_prefix(expected.size());
    return true;
  }

  // Exactly count decimal digits.
  std::optional<int> Number(std::size_t count) {
    if (rest_.size() < count) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const char c = rest_[i];
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    // Consumed once every digit has passed, so a failed read leaves the text as it was.
    rest_.remove_prefix(count);
    return value;
  }

  // Index of the name found; the longest match wins, so "Sunday" beats "Sun".
  template <std::size_t N>
  std::optional<int> Name(const std::array<std::string_view, N>& names) {
    std::optional<int> found;
    std::size_t length = 0;
    for (std::size_t i = 0; i < N; ++i) {
      if (rest_.starts_with(names[i]) && names[i].size() > length) {
        found = static_cast<int>(i);
        length = names[i].size();
      }
    }
    if (found) rest_.remove_prefix(length);
    return found;
  }

  [[nodiscard]] bool AtEnd() const { return rest_.empty(); }

 private:
  // A view into the caller's text, which must outlive the cursor.
  std::string_view rest_;
};

struct Fields {
  int year = 0;
  int month = 0;  // 1-12
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// "08:49:37"
bool ReadTime(Cursor& in, Fields& fields) {
  const auto hour = in.Number(2);
  if (!hour || !in.Literal(":")) return false;
  const auto minute = in.Number(2);
  if (!minute || !in.Literal(":")) return false;
  const auto second = in.Number(2);
  if (!second) return false;
  // Stored after all three numbers are read. Their ranges are left to ToInstant, so "25:00:00" is
  // still accepted here.
  fields.hour = *hour;
  fields.minute = *minute;
  fields.second = *second;
  return true;
}

bool ReadMonth(Cursor& in, Fields& fields) {
  const auto month = in.Name(kMonths);
  if (month) fields.month = *month + 1;
  return month.has_value();
}

// "Sun, 06 Nov 1994 08:49:37 GMT"
bool ReadImfFixdate(Cursor in, Fields& fields) {
  // An RFC 850 text drops out here: "Sun" matches the front of "Sunday", but ", " does not follow.
  if (!in.Name(kDays) || !in.Literal(", ")) return false;
  const auto day = in.Number(2);
  if (!day || !in.Literal(" ") || !ReadMonth(in, fields) || !in.Literal(" ")) return false;
  const auto year = in.Number(4);
  if (!year || !in.Literal(" ") || !ReadTime(in, fields) || !in.Literal(" GMT")) return false;
  fields.day = *day;
  fields.year = *year;
  return in.AtEnd();
}

// "Sunday, 06-Nov-94 08:49:37 GMT"; the year is two digits, resolved later.
bool ReadRfc850(Cursor in, Fields& fields) {
  const auto weekday = in.Name(kLongDays);
  if (!weekday || !in.Literal(", ")) return false;
  const auto day = in.Number(2);
  if (!day || !in.Literal("-") || !ReadMonth(in, fields) || !in.Literal("-")) return false;
  const auto year = in.Number(2);
  if (!year || !in.Literal(" ") || !ReadTime(in, fields) || !in.Literal(" GMT")) return false;
  fields.day = *day;
  fields.year = *year;
  return in.AtEnd();
}

// "Sun Nov  6 08:49:37 1994": a one-digit day is padded with a space.
bool ReadAsctime(Cursor in, Fields& fields) {
  if (!in.Name(kDays) || !in.Literal(" ") || !ReadMonth(in, fields) || !in.Literal(" ")) return false;
  // The separating space is already consumed, so a second one marks a padded day: "Nov  6" reads
  // one digit, "Nov 16" two.
  const auto day = in.Literal(" ") ? in.Number(1) : in.Number(2);
  if (!day || !in.Literal(" ") || !ReadTime(in, fields) || !in.Literal(" ")) return false;
  const auto year = in.Number(4);
  if (!year) return false;
  fields.day = *day;
  fields.year = *year;
  return in.AtEnd();
}

int FullYear(int twoDigits, sys_seconds now) {
  const int thisYear = int(year_month_day(floor<days>(now)).year());
  // With now in 2024, 94 first gives 2094, which is past 2074 and becomes 1994, while 30 stays
  // 2030.
  const int year = thisYear / 100 * 100 + twoDigits;
  return year > thisYear + 50 ? year - 100 : year;
}

std::optional<sys_seconds> ToInstant(const Fields& fields) {
  // Number yields no negative values, so the unsigned casts keep them unchanged.
  const year_month_day date{year{fields.year}, month{unsigned(fields.month)}, day{unsigned(fields.day)}};
  // A leap second (60) is allowed, and lands on the next minute's first second.
  if (!date.ok() || fields.hour > 23 || fields.minute > 59 || fields.second > 60) return std::nullopt;
  // Reached after date.ok(), as sys_days would otherwise carry 31 Feb over into March. The parts
  // simply add up, so 23:59:60 is midnight of the next day.
  return sys_days(date) + hours(fields.hour) + minutes(fields.minute) + seconds(fields.second);
}

std::string_view TrimSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  // A character other than a space or tab is known to exist, so find_last_not_of finds one.
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::optional<sys_seconds> HttpDate::Parse(std::string_view text, sys_seconds now) {
  const Cursor in(TrimSpaces(text));
  Fields fields;
  // Once a form matches, its result is final: an unreal date returns nothing without trying the
  // other forms. RFC 850 is kept apart because its year still needs FullYear.
  if (ReadImfFixdate(in, fields) || ReadAsctime(in, fields)) return ToInstant(fields);
  if (!ReadRfc850(in, fields)) return std::nullopt;
  fields.year = FullYear(fields.year, now);
  return ToInstant(fields);
}

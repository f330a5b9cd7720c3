#pragma once
// The date format of HTTP headers ("Date", "Last-Modified"), read in the three
// forms a recipient must accept:
//   IMF-fixdate  Sun, 06 Nov 1994 08:49:37 GMT
//   RFC 850      Sunday, 06-Nov-94 08:49:37 GMT   (obsolete)
//   asctime      Sun Nov  6 08:49:37 1994          (obsolete)
// Names are matched exactly as written above (case matters, as in HTTP); the
// day name must be a real one but is not checked against the date, since it
// adds nothing and servers get it wrong.

#include <chrono>
#include <optional>
#include <string_view>

class HttpDate {
 public:
  // The instant the text names, or nothing when it is in none of the three
  // forms or names no real date (31 Feb, 25:00). A two-digit year is taken in
  // the century of now, unless that lies more than 50 years after now: then it
  // is the century before. Spaces around the text are ignored.
  static std::optional<std::chrono::sys_seconds> Parse(std::string_view text,
                                                       std::chrono::sys_seconds now);
};

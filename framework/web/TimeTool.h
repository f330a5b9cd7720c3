#pragma once
// Network time: the date of a web server's "Date" header, read with one
// blocking GET of the time source, falling back to the device clock.
//
// The time source is a setting (Prefs key kTimeSourceKey), an http or https
// URL whose replies carry a standard "Date" header; kDefaultTimeSource when
// unset. Dates come back as local wall-clock time of this device.
// Any thread: each call blocks its thread for up to kTimeout.

#include <chrono>
#include <string>
#include <string_view>

class TimeTool {
 public:
  // Local wall-clock time, to the millisecond.
  using DateTime = std::chrono::local_time<std::chrono::milliseconds>;

  // The earliest date a call returns: 0001-01-01 00:00:00.
  static constexpr DateTime kEarliestDate{std::chrono::local_days{std::chrono::year{1} / 1 / 1}};
  static constexpr std::string_view kTimeSourceKey = "TimeTool.timeSource";
  static constexpr std::string_view kDefaultTimeSource = "https://example.com/";
  static constexpr std::chrono::milliseconds kTimeout{5000};
  // The page itself is not used; a larger one is not worth the memory.
  static constexpr std::size_t kMaxReplyBytes = std::size_t(1) << 20;
  static constexpr std::string_view kNetTimeError = "获取网络时间错误";

  // The date of the time source's reply, as stated (whole seconds); the
  // earliest date when the reply has no "Date" header. When anything fails
  // (no connection, a timeout, an error status, a date that does not parse)
  // it writes kNetTimeError, with the reason, to the console's error channel
  // and returns the device's current local time.
  static DateTime GetNetDateTime();
  // The same, but the stated date moved on by half the measured round trip
  // (from the request going out to the reply coming in) and by the time
  // since the reply came in: the server's clock now, as well as one exchange
  // can tell.
  static DateTime GetNetDateTimeCorrected();

  // The configured time source.
  static std::string TimeSource();
  // The device's current local time.
  static DateTime Now();
  // The local time of this device at a UTC instant.
  static DateTime ToLocal(std::chrono::sys_time<std::chrono::milliseconds> utc);

 private:
  static DateTime Read(bool corrected);
};

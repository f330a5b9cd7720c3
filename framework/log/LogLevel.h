#pragma once
// Message kinds of the logger as bit flags, and the named colours of its tags.

#include <cstdint>
#include <string_view>

namespace QV {

// A message kind is written when its bit is set in the current level.
enum class LogLevel : std::int32_t {
  None = 0,
  Info = 1,
  Debug = 16,
  Warn = 256,
  Error = 4096,
};

constexpr LogLevel operator|(LogLevel a, LogLevel b) {
  return static_cast<LogLevel>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}
constexpr LogLevel operator&(LogLevel a, LogLevel b) {
  return static_cast<LogLevel>(static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b));
}

// Member names are written into colour tags as they stand.
enum class LogColor : std::int32_t { white, red, blue, green, yellow, cyan, black, magenta, gray, grey };

// The member's name ("red"); empty for a value that names no member.
std::string_view ToString(LogColor color);

}  // namespace QV

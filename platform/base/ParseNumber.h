#pragma once
// Whole texts as numbers within bounds, for command lines and settings: the
// whole text must be the number, and a value out of [low, high] (or out of
// the type) is refused rather than wrapped.

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string_view>

template <class T>
[[nodiscard]] bool ParseNumber(std::string_view text, T& value, T low, T high) {
  T parsed{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  if (error != std::errc{} || end != text.data() + text.size() || !(parsed >= low && parsed <= high)) return false;
  value = parsed;
  return true;
}

// Positive seconds, at most a million, rounded up to whole milliseconds.
[[nodiscard]] inline bool ParseSeconds(std::string_view text, std::chrono::milliseconds& value) {
  double seconds = 0;
  if (!ParseNumber(text, seconds, 0.0, 1e6) || !(seconds > 0)) return false;
  value = std::chrono::milliseconds(static_cast<std::int64_t>(std::ceil(seconds * 1000)));
  return true;
}

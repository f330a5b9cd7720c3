#pragma once
// UTF-8 text to and from UTF-16LE bytes.

#include <optional>
#include <string>
#include <string_view>

class Utf16 {
 public:
  // None when text is not valid UTF-8.
  static std::optional<std::string> ToUtf16LE(std::string_view text);
  // None for an odd byte count or an unpaired surrogate.
  static std::optional<std::string> FromUtf16LE(std::string_view bytes);
};

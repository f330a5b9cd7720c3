#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding).

#include <optional>
#include <string>
#include <string_view>

class Base64 {
 public:
  static std::string Encode(std::string_view bytes);
  // None unless text is canonical Base64: a multiple of 4 characters of the
  // alphabet, with at most two "=" at the end.
  static std::optional<std::string> Decode(std::string_view text);
};

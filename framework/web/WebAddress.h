#pragma once
// The addresses the framework's web utilities reach: http and https URLs.
// The platform client would also read local files (a path, or file://); a
// caller-given address must not, so those are refused here.

#include <optional>
#include <string>
#include <string_view>

class WebAddress {
 public:
  // Why url cannot be requested, or nothing when it can: an http:// or
  // https:// URL (scheme in any case) with a host, and no space or control
  // character. Whatever else is malformed the HTTP client reports on sending.
  static std::optional<std::string> Problem(std::string_view url);
};

/*
 * Checks a URL for forbidden characters, then scheme, then host, and returns a message for the
 * first problem met.
 */
#include "framework/web/WebAddress.h"

#include <algorithm>

#include "platform/util/TextCase.h"

std::optional<std::string> WebAddress::Problem(std::string_view url) {
  std::string quoted;
  quoted.reserve(url.size() + 2);
  quoted.append(1, '"').append(url).append(1, '"');
  // Taken as unsigned char, bytes from 0x80 up are not negative and so pass.
  if (std::ranges::any_of(url, [](unsigned char c) { return c <= 0x20 || c == 0x7f; })) {
    return "malformed URL " + quoted + ": it holds a space or a control character";
  }
  const std::size_t end = url.find("://");
  if (end == std::string_view::npos || end == 0) {
    return "malformed URL " + quoted + ": no http:// or https:// in front";
  }
  const std::string scheme(url.substr(0, end));
  if (!EqualsIgnoreCase(scheme, "http") && !EqualsIgnoreCase(scheme, "https")) {
    return "unsupported scheme \"" + scheme + "\" in " + quoted + ": only http and https are requested";
  }
  const std::string_view rest = url.substr(end + 3);
  if (rest.empty() || rest.find_first_of("/?#") == 0) return "malformed URL " + quoted + ": no host";
  return std::nullopt;
}

#include "framework/web/WebAddress.h"

#include <algorithm>
#include <cctype>

namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return lower;
}

}  // namespace

std::optional<std::string> WebAddress::Problem(std::string_view url) {
  const std::string quoted = "\"" + std::string(url) + "\"";
  if (std::ranges::any_of(url, [](unsigned char c) { return c <= 0x20 || c == 0x7f; })) {
    return "malformed URL " + quoted + ": it holds a space or a control character";
  }
  const std::size_t end = url.find("://");
  if (end == std::string_view::npos || end == 0) {
    return "malformed URL " + quoted + ": no http:// or https:// in front";
  }
  const std::string scheme = Lower(url.substr(0, end));
  if (scheme != "http" && scheme != "https") {
    return "unsupported scheme \"" + scheme + "\" in " + quoted + ": only http and https are requested";
  }
  const std::string_view rest = url.substr(end + 3);
  if (rest.empty() || rest.find_first_of("/?#") == 0) return "malformed URL " + quoted + ": no host";
  return std::nullopt;
}

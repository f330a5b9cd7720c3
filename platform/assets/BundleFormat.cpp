#include "platform/assets/BundleFormat.h"

namespace BundleFormat {

std::array<std::uint8_t, kPrefixSize> Prefix() {
  std::array<std::uint8_t, kPrefixSize> prefix{};
  for (std::size_t i = 0; i < kMagic.size(); ++i) prefix[i] = std::uint8_t(kMagic[i]);
  for (std::size_t i = 0; i < 4; ++i) prefix[kMagic.size() + i] = std::uint8_t(kVersion >> (8 * i));
  return prefix;
}

std::string AssetNameOf(std::string_view contentPath) {
  const std::size_t slash = contentPath.find_last_of('/');
  std::string_view file = slash == std::string_view::npos ? contentPath : contentPath.substr(slash + 1);
  // A leading dot belongs to the name (".hidden.txt" -> ".hidden").
  const std::size_t dot = file.find('.', 1);
  return std::string(file.substr(0, dot));
}

bool IsSafeRelativePath(std::string_view path) {
  if (path.empty() || path.front() == '/') return false;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view segment = path.substr(start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    start = end + 1;
  }
  for (const char c : path)
    if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

}  // namespace BundleFormat

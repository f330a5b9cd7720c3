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

}  // namespace BundleFormat

/*
 * Builds and checks the 16 bytes in front of a bundle's zip, and derives asset names from content
 * paths. ArchiveZip strips the prefix after PrefixError has compared it with what Prefix builds;
 * an empty error text means a match.
 */
#include "platform/assets/BundleFormat.h"

#include <algorithm>

namespace BundleFormat {

std::array<std::uint8_t, kPrefixSize> Prefix() {
  std::array<std::uint8_t, kPrefixSize> prefix{};
  for (std::size_t i = 0; i < kMagic.size(); ++i) prefix[i] = std::uint8_t(kMagic[i]);
  for (std::size_t i = 0; i < 4; ++i) prefix[kMagic.size() + i] = std::uint8_t(kVersion >> (8 * i));
  return prefix;
}

std::string PrefixError(std::span<const std::uint8_t> prefix) {
  const auto expected = Prefix();
  if (prefix.size() < kMagic.size() || !std::equal(expected.begin(), expected.begin() + kMagic.size(), prefix.begin()))
    return "not a bundle archive (no \"" + std::string(kMagic) + "\" prefix)";
  if (prefix.size() < kPrefixSize) return "bundle archive cut short in its prefix";
  // The comparison takes in the four zero bytes at the end too, so a nonzero one there also
  // reports an unsupported version.
  if (!std::equal(expected.begin(), expected.end(), prefix.begin()))
    return "bundle archive of an unsupported format version";
  return {};
}

std::optional<std::span<const std::uint8_t>> ArchiveZip(std::span<const std::uint8_t> archive, std::string& error) {
  const std::string_view head(reinterpret_cast<const char*>(archive.data()), std::min(archive.size(), kMagic.size()));
  // Without the magic the bytes come back whole, as the manifest archive has no prefix. The result
  // is a view into the caller's memory.
  if (head != kMagic) return archive;
  error = PrefixError(archive.first(std::min(archive.size(), kPrefixSize)));
  if (!error.empty()) return std::nullopt;
  return archive.subspan(kPrefixSize);
}

std::string AssetNameOf(std::string_view contentPath) {
  const std::size_t slash = contentPath.find_last_of('/');
  std::string_view file = slash == std::string_view::npos ? contentPath : contentPath.substr(slash + 1);
  // A leading dot belongs to the name (".hidden.txt" -> ".hidden").
  const std::size_t dot = file.find('.', 1);
  return std::string(file.substr(0, dot));
}

}  // namespace BundleFormat

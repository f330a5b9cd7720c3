#pragma once
// The bundle archive file format, shared by the reader (AssetBundle) and the
// writer (BundleWriter, qv-pack).
//
//   bytes 0..7    magic "QVBUNDLE"
//   bytes 8..11   format version, little-endian (kVersion)
//   bytes 12..15  zero
//   bytes 16..    a zip archive (stored or deflated entries) holding
//                   "bundle.json"   {"format": 1, "name": "ui.ab",
//                                    "assets": [{"name": "PathMarker",
//                                                "path": "ui/PathMarker.object.json"}, ...]}
//                   "assets/<path>" the content file of each asset, byte for byte
// The manifest archive is the same zip without the prefix.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace BundleFormat {

inline constexpr std::size_t kPrefixSize = 16;
inline constexpr std::string_view kMagic = "QVBUNDLE";
inline constexpr std::uint32_t kVersion = 1;
inline constexpr std::string_view kIndexEntry = "bundle.json";
inline constexpr std::string_view kAssetFolder = "assets/";
// The asset name of the manifest inside the manifest archive.
inline constexpr std::string_view kManifestAsset = "AssetBundleManifest";

// The 16 bytes written before the zip of every archive but the manifest.
std::array<std::uint8_t, kPrefixSize> Prefix();

// Checks the 16 bytes before the zip: the magic and the format version. An
// empty text when they are this build's, else what is wrong with them.
std::string PrefixError(std::span<const std::uint8_t> prefix);

// The zip of a whole archive held in memory: the bytes after a checked prefix,
// or all the bytes when they start without the magic (the manifest archive).
// nullopt, with error set, for a prefix of another format version or one cut
// short.
std::optional<std::span<const std::uint8_t>> ArchiveZip(std::span<const std::uint8_t> archive, std::string& error);

// The asset name of a content path: its file name without extensions
// ("ui/PathMarker.object.json" -> "PathMarker").
std::string AssetNameOf(std::string_view contentPath);

}  // namespace BundleFormat

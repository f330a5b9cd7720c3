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

// The asset name of a content path: its file name without extensions
// ("ui/PathMarker.object.json" -> "PathMarker").
std::string AssetNameOf(std::string_view contentPath);

// Whether a relative name stays inside its folder: not empty, not absolute, no
// "..", "." or empty segment, no backslash, no drive letter or other colon, no
// control character.
bool IsSafeRelativePath(std::string_view path);

}  // namespace BundleFormat

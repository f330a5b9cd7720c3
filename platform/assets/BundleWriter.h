#pragma once
// BundleWriter: writes bundle archives in the layout of BundleFormat.h, for the
// packer and for tests. The output depends only on the input: entries are
// sorted by content path, every zip timestamp is fixed and no extra fields are
// written, so the same input gives the same bytes.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

class AssetBundleManifest;

// A refused input (an unsafe path, two assets of one name); the message says which.
class BundleWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct BundleEntry {
  std::string contentPath;  // "ui/PathMarker.object.json"
  std::vector<std::uint8_t> bytes;
};

class BundleWriter {
 public:
  // An archive named `bundleName` ("ui.ab") holding the entries; with the
  // 16-byte prefix unless withPrefix is false.
  static std::vector<std::uint8_t> Write(const std::string& bundleName, std::vector<BundleEntry> entries,
                                         bool withPrefix = true);
  // The manifest archive (no prefix) holding the asset "AssetBundleManifest".
  static std::vector<std::uint8_t> WriteManifest(const std::string& bundleName, const AssetBundleManifest& manifest);
};

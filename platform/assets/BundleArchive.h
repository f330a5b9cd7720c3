#pragma once
// BundleArchive: the zip of one bundle archive, held in memory, checked whole
// when opened: every entry name is safe and every entry reads back with its
// CRC-32, and the index names only entries that exist. After Open it is only
// read; Open may run on any thread, the rest on the thread that owns it.
// Open is the parser of outside bytes and needs no runtime: fuzz targets call it.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct zip;

class BundleArchive {
 public:
  struct Asset {
    std::string name;  // "PathMarker"
    std::string path;  // content path, "ui/PathMarker.object.json"
    bool scene = false;
  };

  // Entries larger than this, uncompressed, are refused (a hostile archive
  // could otherwise make us allocate without bound).
  static constexpr std::uint64_t kMaxEntrySize = 256ull << 20;

  // The archive in `bytes` (the zip from its first byte), or nullptr with the
  // reason in `error`.
  static std::unique_ptr<BundleArchive> Open(std::vector<std::uint8_t> bytes, std::string& error);
  ~BundleArchive();
  BundleArchive(const BundleArchive&) = delete;
  BundleArchive& operator=(const BundleArchive&) = delete;

  [[nodiscard]] const std::string& name() const { return name_; }
  // Sorted by name; names are unique.
  [[nodiscard]] const std::vector<Asset>& assets() const { return assets_; }
  [[nodiscard]] std::optional<std::size_t> Find(std::string_view name) const;
  [[nodiscard]] std::optional<std::size_t> FindPath(std::string_view contentPath) const;
  // The content file of an asset, or nullopt with the reason in `error`.
  std::optional<std::vector<std::uint8_t>> Read(std::size_t asset, std::string& error) const;

 private:
  BundleArchive() = default;
  std::optional<std::vector<std::uint8_t>> ReadEntry(std::string_view entryName, std::string& error) const;
  bool CheckEntries(std::string& error) const;
  bool ReadIndex(std::string& error);

  std::vector<std::uint8_t> bytes_;
  zip* zip_ = nullptr;
  std::string name_;
  std::vector<Asset> assets_;
};

#pragma once
// Packer: packages content folders into bundle archives with a PackMap, in the
// packaged layout the first-run copy reads:
//
//   OUT/Android/filelist.txt            "shortPath name md5 crc32 size" per file
//   OUT/Android/Android/<bundle>.ab     the archives
//   OUT/Android/Android/Android         the manifest archive (no prefix)
//   OUT/Android/Android/pathlist.txt    "path assetbunleName assetName" per asset
//
// An archive depends on every archive holding an asset that its templates,
// scenes or data assets refer to ("asset:<content path>"). The output depends
// only on the input: files are taken in sorted order and the archives are
// written deterministically. Errors are PackError, before anything is written.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/qv-pack/PackMap.h"

struct PackedFile {
  std::string shortPath;
  std::vector<std::uint8_t> bytes;
};

class Packer {
 public:
  // The first root is the content folder; further roots add generated content.
  Packer(std::vector<std::filesystem::path> roots, PackMap map);

  // Every file of the packaged folder's platform folder, by short path, and
  // the file list's text.
  std::vector<PackedFile> Build(std::string& fileList);
  // Build, then write under `out`, replacing archives left from earlier runs.
  void Write(const std::filesystem::path& out);

 private:
  struct Asset {
    std::string contentPath;
    std::string logicalPath;
    std::string bundle;  // with ".ab"
    std::filesystem::path file;
  };
  void Collect();
  std::filesystem::path Locate(const std::string& contentPath) const;
  std::vector<std::string> ContentFiles() const;
  std::map<std::string, std::vector<std::string>> Dependencies(std::map<std::string, std::vector<std::uint8_t>>& bytes) const;

  std::vector<std::filesystem::path> roots_;
  PackMap map_;
  std::vector<Asset> assets_;  // sorted by content path
};

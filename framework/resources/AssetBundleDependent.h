#pragma once
// The bundle manifest: which archives each archive depends on. It is the
// asset "AssetBundleManifest" of the manifest archive W/Android/Android, which
// has no 16-byte prefix.

#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetBundleManifest.h"
#include "platform/core/Ref.h"

namespace QV {

class AssetBundleDependent {
 public:
  static constexpr std::string_view ASSETBUNDLEMANIFEST = "AssetBundleManifest";

  Ref<AssetBundleManifest> manifest;

  // Opens the manifest archive, takes the manifest and closes the archive
  // keeping it. A missing or damaged archive leaves no manifest (the bundle
  // layer reports it).
  void Init();
  // Destroys the manifest and forgets it.
  void UnInit();
  // Every archive bundleName depends on, directly or indirectly, each after
  // the ones it depends on; reads the manifest first when there is none.
  [[nodiscard]] std::vector<std::string> GetDependent(std::string_view bundleName);
};

}  // namespace QV

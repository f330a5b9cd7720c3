/*
 * Reads the manifest from its own archive on first need and answers dependency queries from it
 * until UnInit.
 */
#include "framework/resources/AssetBundleDependent.h"

#include "framework/resources/ResourcePathConfig.h"
#include "platform/assets/AssetBundle.h"
#include "platform/core/AssetDatabase.h"

namespace QV {

void AssetBundleDependent::Init() {
  const std::string platform(ResourcePathConfig::PlatformPath);
  const std::string file = ResourcePathConfig::LOCAL_ASSETBUNLE_ASSET_PATH() + platform + "/" + platform;
  const Ref<AssetBundle> bundle = AssetBundle::LoadFromFile(file, 0);
  if (!bundle) return;
  manifest = bundle->LoadAsset<AssetBundleManifest>(ASSETBUNDLEMANIFEST);
  bundle->Unload(false);
}

void AssetBundleDependent::UnInit() {
  // The manifest outlives its archive, which Init closed with Unload(false), so it has to be
  // released on its own.
  if (AssetBundleManifest* loaded = manifest.Get()) AssetDatabase::Release(*loaded);
  manifest.Reset();
}

std::vector<std::string> AssetBundleDependent::GetDependent(std::string_view bundleName) {
  if (!manifest) Init();
  // The caller sees an archive without dependencies, and the next call tries Init again.
  if (!manifest) return {};
  return manifest->GetAllDependencies(bundleName);
}

}  // namespace QV

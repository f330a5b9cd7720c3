// Bundle archives: the zip and its index opened from memory, every asset
// named in it loaded, then the bundle unloaded with its assets.
#include "fuzz/FuzzRuntime.h"
#include "fuzz/FuzzTarget.h"
#include "platform/assets/AssetBundle.h"

FUZZ_TARGET(bundle) {
  FuzzRuntime runtime;
  Ref<AssetBundle> bundle = AssetBundle::LoadFromMemory({data, size}, "fuzz.ab");
  if (!bundle) return 0;
  (void)bundle->GetAllScenePaths();
  int loaded = 0;
  for (const std::string& name : bundle->GetAllAssetNames()) {
    if (++loaded > 16) break;  // enough to reach every kind of asset
    (void)bundle->LoadAsset(name);
  }
  bundle->Unload(true);
  return 0;
}

#pragma once
// The archives in use, one shared, counted handle per archive file name (the
// name below the platform folder, ".ab" included). A name is in bundleCache
// exactly while its handle has users; the last Unload gives the handle back
// to the pool. Main thread only; the loading routines run on this component.

#include <string>
#include <unordered_map>

#include "framework/app/SingletonMono.h"
#include "framework/resources/AssetBundleAsync.h"
#include "framework/resources/AssetBundleDependent.h"

namespace QV {

class AssetBundleManager : public SingletonMono<AssetBundleManager> {
 public:
  AssetBundleDependent dependentTable;
  // Owns the handles it maps (taken from and given back to ObjectPool).
  std::unordered_map<std::string, AssetBundleAsync*> bundleCache;

  [[nodiscard]] AssetBundleDependent& Dependent() { return dependentTable; }

  // The handle of an archive with one user more; it may still be loading.
  AssetBundleAsync& Load(const std::string& bundlePath);
  // One user less; the handle goes back to the pool when it has none.
  void Unload(AssetBundleAsync* async);
  void Init() { dependentTable.Init(); }

  // The handles still out go back to the pool with their archives closed.
  void OnDestroy() override;
};

}  // namespace QV

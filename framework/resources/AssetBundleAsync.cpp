/*
 * Opens one bundle archive after the archives it depends on and closes it when its last user goes.
 * Load counts the user; the first call also collects the dependency handles and starts _Load, and
 * OnLoadCompleted stores the archive and marks the handle done. _Load and its completion callback
 * reach the handle only through its ticket, because it can return to the pool while they wait.
 */
#include "framework/resources/AssetBundleAsync.h"

#include <algorithm>

#include "framework/log/Log.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/PathUtils.h"
#include "framework/resources/ResourcePathConfig.h"
#include "platform/assets/BundleFormat.h"

namespace QV {

void AssetBundleAsync::Load(const std::string& bundleUrl) {
  // Counting comes before LoadDependent: on the first call the list is still empty, so a
  // dependency gets its one user from this handle through the manager. A second Load raises that
  // to 2, and two Unloads bring it back to 0.
  Load();
  _bundleUrl = bundleUrl;
  if (_hasLoad) return;
  _hasLoad = true;
  if (!PathUtils::IsSafeRelativePath(bundleUrl)) {
    Log::Error("refused an archive name outside the data folder: " + bundleUrl);
    _isDone = true;
    return;
  }
  AssetBundleManager& manager = AssetBundleManager::Instance();
  LoadDependent(manager.Dependent().GetDependent(bundleUrl));
  manager.StartRoutine(_Load(ticket(), bundleUrl));
}

void AssetBundleAsync::Load() {
  Async::Load();
  for (AssetBundleAsync* dependency : denpentBundles) dependency->Load();
}

void AssetBundleAsync::Unload() {
  Async::Unload();
  for (AssetBundleAsync* dependency : denpentBundles) AssetBundleManager::Instance().Unload(dependency);
  TryUnloadAssetbunle();
}

void AssetBundleAsync::OnCreate() {
  Async::OnCreate();
  denpentBundles.reserve(4);
}

void AssetBundleAsync::OnNew() {
  Async::OnNew();
  denpentBundles.clear();
  _isDone = false;
  req.Reset();
  _progress = 0;
  _hasLoad = false;
  _bundleUrl = "";
}

void AssetBundleAsync::OnDelete() {
  Async::OnDelete();
  refCount = 0;
  assetbundle.Reset();
}

Routine AssetBundleAsync::_Load(std::uint64_t ticket, std::string path) {
  // Started from Load, so the handle is out now; after a wait it may not be.
  if (!Find<AssetBundleAsync>(ticket)->DependenciesDone()) {
    co_await WaitUntil{[ticket] {
      const AssetBundleAsync* self = Find<AssetBundleAsync>(ticket);
      // A missing handle also ends the wait, or the routine would wait on for a handle that was
      // given back.
      return self == nullptr || self->DependenciesDone();
    }};
  }
  AssetBundleAsync* self = Find<AssetBundleAsync>(ticket);
  if (self == nullptr) co_return;  // given back before its dependencies were in
  const std::string file = ResourcePathConfig::LOCAL_ASSETBUNLE_ASSET_PATH() +
                           std::string(ResourcePathConfig::PlatformPath) + "/" + path;
  const Ref<AssetBundleCreateRequest> request = AssetBundle::LoadFromFileAsync(file, BundleFormat::kPrefixSize);
  self->req = request;
  request->completed += [ticket](AssetBundleCreateRequest& finished) {
    if (AssetBundleAsync* owner = Find<AssetBundleAsync>(ticket)) {
      owner->OnLoadCompleted(finished);
    } else if (Ref<AssetBundle> orphan = finished.assetBundle()) {
      orphan->Unload(true);  // nobody wants it any more
    }
  };
  co_await request;
}

void AssetBundleAsync::OnLoadCompleted(AssetBundleCreateRequest& asyncOperation) {
  assetbundle = asyncOperation.assetBundle();
  // Done means that the opening has ended; assetbundle can still be empty after a failure.
  _isDone = true;
  // Closes the archive at once when a direct Unload took the count to 0 while the file was
  // opening.
  TryUnloadAssetbunle();
}

void AssetBundleAsync::LoadDependent(const std::vector<std::string>& depdent) {
  for (const std::string& name : depdent) denpentBundles.push_back(&AssetBundleManager::Instance().Load(name));
}

void AssetBundleAsync::TryUnloadAssetbunle() {
  if (refCount > 0 || !assetbundle) return;
  assetbundle->Unload(true);
  assetbundle.Reset();
}

bool AssetBundleAsync::DependenciesDone() const {
  // An empty list counts as done, so an archive without dependencies opens without a wait.
  return std::all_of(denpentBundles.begin(), denpentBundles.end(),
                     [](const AssetBundleAsync* dependency) { return dependency->isDone(); });
}

}  // namespace QV

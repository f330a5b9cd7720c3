/*
 * Shares one pooled handle per archive name: Load finds or creates it and counts a user, Unload
 * drops the entry with the last user, and OnDestroy empties the cache whatever the counts.
 */
#include "framework/resources/AssetBundleManager.h"

#include "framework/pools/ObjectPool.h"
#include "platform/core/ClassRegistry.h"

namespace QV {

AssetBundleAsync& AssetBundleManager::Load(const std::string& bundlePath) {
  auto [it, added] = bundleCache.try_emplace(bundlePath, nullptr);
  if (added) it->second = ObjectPool::New<AssetBundleAsync>();
  // This refers to the pooled handle, not the map slot, so it survives the nested Load calls for
  // dependencies, which can rehash bundleCache.
  AssetBundleAsync& handle = *it->second;
  handle.Load(bundlePath);
  return handle;
}

void AssetBundleManager::Unload(AssetBundleAsync* async) {
  if (async == nullptr) return;
  async->Unload();
  if (async->refCount > 0) return;
  const auto it = bundleCache.find(async->bundleUrl());
  if (it != bundleCache.end() && it->second == async) bundleCache.erase(it);
  ObjectPool::Delete(async);
}

void AssetBundleManager::OnDestroy() {
  // Calling the manager's Unload here would erase entries from the map being walked.
  for (auto& [name, handle] : bundleCache) {
    if (handle->assetbundle) handle->assetbundle->Unload(false);
    ObjectPool::Delete(handle);
  }
  bundleCache.clear();
}

}  // namespace QV

PLATFORM_CLASS(QV::AssetBundleManager, "QV.AssetBundleManager", Behaviour)

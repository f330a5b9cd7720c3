/*
 * Starts the resource system and keeps one pooled handle per path. Init hands over to
 * ResourceUnzip, whose completion leads to OnResourceUnzip, which reads the lists that lookups
 * need. Unload goes from an object's instance id through resourceIdx to its path, then through
 * resourceCache to its handle, so the two maps have to agree. ResourceLookup gives the handles
 * their checked path list entries.
 */
#include "framework/resources/ResourceManager.h"

#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/ResourceLookup.h"
#include "framework/resources/ResourceUnzip.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Transform.h"

namespace QV {

ResourceManager::ResourceManager() {
  resourceCache.reserve(512);
  resourceIdx.reserve(512);
}

void ResourceManager::Init(std::function<void()> onCompleted, LoadingAction loading) {
  onInit = std::move(onCompleted);
  ResourceUnzip& unzip = ResourceUnzip::Instance();
  // Both callbacks go in before CopyToLocal, whose routines call them.
  unzip.onUnzipComplete = [this] { OnResourceUnzip(); };
  unzip.loadingAction = std::move(loading);
  unzip.CopyToLocal();
}

void ResourceManager::OnResourceUnzip() {
  // The manifest and the path list are among the copied files, so they are read only after the
  // copy.
  AssetBundleManager& bundles = AssetBundleManager::Instance();
  bundles.dependentTable.Init();
  bundles.transform().SetParent(&transform());
  resourcePathInfo.Init();
  if (onInit) onInit();
}

void ResourceManager::Unload(const Object* obj) {
  if (obj == nullptr) return;
  const auto id = resourceIdx.find(obj->GetInstanceID());
  if (id == resourceIdx.end()) return;
  const std::string path = id->second;
  const auto cached = resourceCache.find(path);
  if (cached == resourceCache.end()) return;
  Async* handle = cached->second;
  handle->Unload();
  // After two loads of a path, the first Unload leaves one user and stops here; the second drops
  // both map entries and pools the handle.
  if (handle->RefCount() > 0) return;
  resourceIdx.erase(id);
  resourceCache.erase(cached);
  ObjectPool::Delete(handle);
}

Async& ResourceManager::LoadScene(const std::string& path, ResourceAsyncScene::Completed loadCompleted) {
  auto [it, added] = resourceCache.try_emplace(path, nullptr);
  if (added) it->second = ObjectPool::New<ResourceAsyncScene>();
  if (auto* scene = dynamic_cast<ResourceAsyncScene*>(it->second)) scene->Load(path, std::move(loadCompleted));
  return *it->second;
}

void ResourceManager::UnloadScene(const std::string& path) {
  const auto it = resourceCache.find(path);
  if (it == resourceCache.end()) return;
  Async* handle = it->second;
  // The path is forgotten whatever its user count, so the next LoadScene of it takes a new handle.
  resourceCache.erase(it);
  handle->Unload();
  if (auto* scene = dynamic_cast<ResourceAsyncScene*>(handle)) scene->ReleaseArchive();
  ObjectPool::Delete(handle);
}

void ResourceManager::OnDestroy() {
  for (auto& [path, handle] : resourceCache) ObjectPool::Delete(handle);
  resourceCache.clear();
  resourceIdx.clear();
}

bool ResourceLookup::Find(const std::string& path, ResourcePath& entry) {
  if (!ResourceManager::Instance().resourcePathInfo.TryGetResourcePath(path, entry)) {
    Log::Error("can't load asset at path:" + path);
    return false;
  }
  // Checked here so that both kinds of handle refuse a bad entry before asking for its archive.
  // entry is already filled by now, so callers must go by the result.
  if (!PathUtils::IsSafeRelativePath(entry.assetbunleName) || !PathUtils::IsSafeFileName(entry.assetName)) {
    Log::Error("refused a path list entry outside the data folder: " + entry.ToString());
    return false;
  }
  return true;
}

Behaviour& ResourceLookup::Host() { return ResourceManager::Instance(); }

}  // namespace QV

PLATFORM_CLASS(QV::ResourceManager, "QV.ResourceManager", Behaviour)

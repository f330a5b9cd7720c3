#pragma once
// The load handle of one resource path: an asset of kind T (a sprite, an
// object template, a sound clip, ...) named by the path list. Shared by every
// user of the path and pooled; it holds one user of its archive's handle
// however many users it has itself.
//
// Load counts a user; the first one looks the path up and starts the routine
// that waits for the archive and takes the asset out of it. A path the list
// does not name, a refused asset name or an archive that failed to open all
// complete the handle with no resource, after their message, so that
// whoever waits on it goes on. Main thread only.

#include <functional>
#include <string>

#include "framework/log/Log.h"
#include "framework/resources/AssetBundleAsync.h"
#include "framework/resources/ArchiveUserAsync.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/PathUtils.h"
#include "framework/resources/ResourceLookup.h"
#include "platform/core/Routine.h"

namespace QV {

template <class T>
class ResourceAsync : public ArchiveUserAsync {
 public:
  using Completed = std::function<void(T* resource, const std::string& path)>;

  [[nodiscard]] T* ResourceObject() const { return resourceObj.Get(); }

  // Back in the pool with no users, resource or callback of its last use.
  void OnDelete() override {
    ArchiveUserAsync::OnDelete();
    resourceObj.Reset();
    loadCompleted = nullptr;
  }

  virtual void Load(const std::string& path, Completed completed) {
    Async::Load();
    _resourcePath = path;
    loadCompleted = std::move(completed);
    if (assetBundleAsync_) return;  // loaded or loading: its archive user is held already
    ResourcePath entry;
    if (!ResourceLookup::Find(path, entry)) {
      LoadComplete(false);
      return;
    }
    assetBundleAsync_ = &AssetBundleManager::Instance().Load(entry.assetbunleName + std::string(ResourcePathConfig::AB_EXT));
    ResourceLookup::Host().StartRoutine(_LoadAssetFromBundle(ticket(), entry.assetName));
  }

 private:
  static Routine _LoadAssetFromBundle(std::uint64_t ticket, std::string assetName) {
    co_await WaitUntil{[ticket] {
      const ResourceAsync* self = Find<ResourceAsync>(ticket);
      return self == nullptr || self->assetBundleAsync_ == nullptr || self->assetBundleAsync_->isDone();
    }};
    ResourceAsync* self = Find<ResourceAsync>(ticket);
    if (self == nullptr) co_return;  // given back while loading
    const Ref<AssetBundle> bundle = self->assetBundleAsync_ ? self->assetBundleAsync_->assetbundle : nullptr;
    if (bundle) self->resourceObj = bundle->template LoadAsset<T>(assetName);
    self->LoadComplete(true);
  }

  // Done, with or without the resource; reportMissing says whether a missing
  // one still needs its message.
  void LoadComplete(bool reportMissing) {
    _isDone = true;
    _progress = 1;
    _Current = Ref<Object>(resourceObj.Get());
    if (!resourceObj && reportMissing) Log::Error("[Assetbundle] can't load resoure:" + _resourcePath);
    if (loadCompleted) loadCompleted(resourceObj.Get(), _resourcePath);
  }

  Ref<T> resourceObj;
  Completed loadCompleted;
};

}  // namespace QV

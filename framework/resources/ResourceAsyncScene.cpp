/*
 * Loads scenes from archives as additive copies and reports each finished one to the callback.
 * Load stores the callback and path, then LoadSceneFromBundle looks the path up and starts a
 * routine that waits for the archive, loads the scene and ends in LoadComplete. The routine knows
 * the handle only by its ticket, since the handle can go back to the pool during a wait.
 */
#include "framework/resources/ResourceAsyncScene.h"

#include "framework/log/Log.h"
#include "framework/resources/AssetBundleManager.h"
#include "framework/resources/ResourceLookup.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneManager.h"

namespace QV {

namespace {

// The newest loaded scene of a name: the copy an additive load just made.
Scene NewestScene(const std::string& name) {
  // Searches from the highest index down: with Hall, Room and Hall loaded, index 2 is returned,
  // not index 0.
  for (int i = SceneManager::sceneCount() - 1; i >= 0; --i) {
    const Scene scene = SceneManager::GetSceneAt(i);
    if (scene.name() == name) return scene;
  }
  return Scene{};
}

}  // namespace

void ResourceAsyncScene::OnDelete() {
  ArchiveUserAsync::OnDelete();
  sceneObj = Scene{};
  loadCompleted = nullptr;
}

void ResourceAsyncScene::Load(const std::string& path, Completed loadCompleted) {
  this->loadCompleted = std::move(loadCompleted);
  _resourcePath = path;
  Async::Load();
  // A handle that already has its archive keeps it, so a repeated Load takes no second archive
  // user.
  LoadSceneFromBundle(assetBundleAsync_ == nullptr);
}

void ResourceAsyncScene::LoadSceneFromBundle(bool first) {
  ResourcePath entry;
  if (!ResourceLookup::Find(_resourcePath, entry)) {
    LoadComplete(Scene{});
    return;
  }
  if (first)
    assetBundleAsync_ =
        &AssetBundleManager::Instance().Load(entry.assetbunleName + std::string(ResourcePathConfig::AB_EXT));
  // An earlier copy may have left the handle done, so waiters must see it as loading again.
  _isDone = false;
  _progress = 0;
  ResourceLookup::Host().StartRoutine(_LoadAssetFromBundle(ticket(), entry.assetName));
}

Routine ResourceAsyncScene::_LoadAssetFromBundle(std::uint64_t ticket, std::string sceneName) {
  co_await WaitUntil{[ticket] {
    const auto* self = Find<ResourceAsyncScene>(ticket);
    return self == nullptr || self->assetBundleAsync_ == nullptr || self->assetBundleAsync_->isDone();
  }};
  auto* self = Find<ResourceAsyncScene>(ticket);
  if (self == nullptr) co_return;
  const Ref<AssetBundle> bundle = self->assetBundleAsync_ ? self->assetBundleAsync_->assetbundle : nullptr;
  if (!bundle || !bundle->Contains(sceneName)) {
    Log::Error("[Assetbundle] can't load resoure:" + self->_resourcePath);
    self->LoadComplete(Scene{});
    co_return;
  }
  const Ref<AsyncOperation> loading = SceneManager::LoadSceneAsync(sceneName, LoadSceneMode::Additive);
  co_await loading;
  // Looked up afresh after the wait, because self may be stale by now.
  if (auto* owner = Find<ResourceAsyncScene>(ticket)) owner->LoadComplete(NewestScene(sceneName));
}

void ResourceAsyncScene::LoadComplete(Scene scene) {
  _isDone = true;
  _progress = 1;
  sceneObj = scene;
  if (loadCompleted) loadCompleted(scene);
}

}  // namespace QV

/*
 * Loads a sprite for a path and shares it among the images that ask for it. The first SetImage
 * creates a wrap and starts the load; later calls either queue in loadCompleted or use the stored
 * sprite, and OnArrival runs the queue. FreeImage drops the wrap when its count runs out. The
 * generation number ties an arrival to the wrap that asked for it.
 */
#include "framework/resources/AtlasUtility.h"

#include "framework/log/Log.h"
#include "framework/pools/ObjectPool.h"
#include "framework/resources/ResourceManager.h"

namespace {

std::uint64_t lastGeneration = 0;

void Show(const Ref<Image>& image, Sprite* sprite, const std::function<void()>& loadCompleted) {
  // An image that is gone is skipped, but its callback still runs.
  if (Image* shown = image.Get()) shown->overrideSprite = sprite;
  if (loadCompleted) loadCompleted();
}

}  // namespace

void AtlasUtility::SpriteWrap::OnNew() {
  sprite.Reset();
  refCount = 0;
  loadCompleted.Clear();
  loaded = false;
  generation_ = ++lastGeneration;
}

void AtlasUtility::SetImage(const std::string& path, Image& image, std::function<void()> loadCompleted) {
  const Ref<Image> target(image);
  const auto it = loadedCache.find(path);
  if (it == loadedCache.end()) {
    SpriteWrap* wrap = ObjectPool::New<SpriteWrap>();
    const std::uint64_t generation = wrap->generation();
    QV::ResourceManager::Instance().Load<Sprite>(
        path, [path, generation](Sprite* sprite) { OnArrival(path, generation, sprite); });
    wrap->loadCompleted += [wrap, target, loadCompleted](Sprite* sprite) {
      wrap->sprite = sprite;
      wrap->refCount += 1;
      wrap->loaded = true;
      Show(target, sprite, loadCompleted);  // last: the callback may free the wrap
    };
    wrap->loaded = false;
    loadedCache[path] = wrap;
    return;
  }
  SpriteWrap* wrap = it->second;
  if (wrap->loaded) {
    Show(target, wrap->sprite.Get(), loadCompleted);
  } else {
    wrap->loadCompleted += [target, loadCompleted](Sprite* sprite) { Show(target, sprite, loadCompleted); };
  }
  wrap->refCount += 1;
}

void AtlasUtility::OnArrival(const std::string& path, std::uint64_t generation, Sprite* sprite) {
  const auto it = loadedCache.find(path);
  // Say this load belongs to generation 7 and the path was freed and set again as 8: this arrival
  // gives its sprite back, and the one for 8 fills the new wrap.
  if (it != loadedCache.end() && it->second->generation() == generation) {
    it->second->loadCompleted(sprite);
    // A callback may have freed the wrap, or the wrap may be out again for a new SetImage.
    const auto after = loadedCache.find(path);
    // Checked again, since clearing a newer wrap would drop callbacks still waiting for its own
    // load.
    if (after != loadedCache.end() && after->second->generation() == generation) after->second->loadCompleted.Clear();
    return;
  }
  QV::ResourceManager::Instance().Unload(sprite);  // every image was freed meanwhile
}

void AtlasUtility::FreeImage(const std::string& path) {
  const auto it = loadedCache.find(path);
  if (it == loadedCache.end()) {
    QV::Log::Error("has sprite with path:" + path);
    return;
  }
  SpriteWrap* wrap = it->second;
  wrap->refCount -= 1;
  if (wrap->refCount > 0) return;
  // A load still under way has no sprite to give back here; OnArrival does it.
  if (wrap->loaded) QV::ResourceManager::Instance().Unload(wrap->sprite.Get());
  loadedCache.erase(it);
  ObjectPool::Delete(wrap);
}

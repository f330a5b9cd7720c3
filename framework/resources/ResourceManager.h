#pragma once
// The front door of the resource system. Init runs the first-run copy, then
// reads the bundle manifest and the path list; after its callback, resources
// and scenes load by logical path: the path list names the archive and the
// asset, the bundle layer brings the archive in with its dependencies, and one
// handle per path counts the path's users.
//
// A path is bound to the kind of its first load: a load of it with another
// kind returns that handle, counts no user and its callback gets nothing.
// Loaded objects are indexed by instance id, so Unload takes the object
// itself. Callbacks always come in a later frame than the call. Main thread
// only; the loading routines run on this component.

#include <functional>
#include <string>
#include <unordered_map>

#include "framework/app/SingletonMono.h"
#include "framework/pools/ObjectPool.h"
#include "framework/resources/ResourceAsync.h"
#include "framework/resources/ResourceAsyncScene.h"
#include "framework/resources/ResourcePathInfo.h"
#include "framework/util/KeyErrors.h"
#include "platform/core/Routine.h"

namespace QV {

class ResourceManager : public SingletonMono<ResourceManager> {
 public:
  using LoadingAction = std::function<void(float fraction, const std::string& path)>;

  [[nodiscard]] static bool UseAssetBundle() { return true; }

  QV::ResourcePathInfo resourcePathInfo;
  std::function<void()> onInit;
  // Owns the handles it maps (taken from and given back to ObjectPool).
  std::unordered_map<std::string, Async*> resourceCache;
  std::unordered_map<int, std::string> resourceIdx;

  ResourceManager();
  [[nodiscard]] QV::ResourcePathInfo& ResourcePathInfo() { return resourcePathInfo; }

  // Starts the resource system; loading gets the copy's progress, onCompleted
  // is called once everything is ready.
  void Init(std::function<void()> onCompleted, LoadingAction loading);

  // Starts or joins the load of a path; the handle's current value is the resource.
  template <class T>
  Async& Load(const std::string& path) {
    auto [it, added] = resourceCache.try_emplace(path, nullptr);
    if (added) it->second = ObjectPool::New<ResourceAsync<T>>();
    if (auto* typed = dynamic_cast<ResourceAsync<T>*>(it->second))
      typed->Load(path, [this](T* t, const std::string& loaded) { OnResourceLoadCompleted<T>(t, loaded); });
    return *it->second;
  }
  // The same, and loadCompleted(resource) once the handle is done (nullptr
  // when it has none, or it is not a T).
  template <class T>
  void Load(const std::string& path, std::function<void(T*)> loadCompleted) {
    StartRoutine(_Load<T>(path, std::move(loadCompleted)));
  }
  // Gives back one use of a loaded object; nothing for objects not loaded here.
  void Unload(const Object* obj);

  // Loads the scene at a path additively; loadCompleted gets the new copy.
  Async& LoadScene(const std::string& path, ResourceAsyncScene::Completed loadCompleted);
  // Forgets the scene handle of a path and gives back its archive.
  void UnloadScene(const std::string& path);

  // The handles still out go back to the pool.
  void OnDestroy() override;

 private:
  void OnResourceUnzip();

  template <class T>
  Routine _Load(std::string path, std::function<void(T*)> loadCompleted) {
    const std::uint64_t ticket = Load<T>(path).ticket();
    co_await WaitUntil{[ticket] {
      const Async* handle = Async::Find(ticket);
      return handle == nullptr || handle->isDone();
    }};
    const Async* handle = Async::Find(ticket);
    if (loadCompleted) loadCompleted(handle ? dynamic_cast<T*>(handle->_Current.Get()) : nullptr);
  }

  // Indexes a loaded object under its path; the same object under a second
  // path is a DuplicateKeyError (the first path keeps it).
  template <class T>
  void OnResourceLoadCompleted(T* t, const std::string& path) {
    if (t == nullptr) return;
    if (!resourceIdx.try_emplace(t->GetInstanceID(), path).second)
      throw DuplicateKeyError("resource of " + path + " is already loaded under " + resourceIdx[t->GetInstanceID()]);
  }
};

}  // namespace QV

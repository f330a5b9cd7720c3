/*
 * Keeps no state of its own, so a load made here can be paired with an unload made on
 * ResourceManager directly.
 */
#pragma once
// The static facade other code loads resources and scenes through; it
// forwards to ResourceManager::Instance().

#include <functional>
#include <string>

#include "framework/resources/ResourceManager.h"

namespace QV {

class AssetsInterface {
 public:
  template <class T>
  static Async& Load(const std::string& path) {
    return ResourceManager::Instance().Load<T>(path);
  }
  // With a lambda, T must be written out, as in Load<Sprite>(path, ...), because it cannot be
  // deduced from one.
  template <class T>
  static void Load(const std::string& path, std::function<void(T*)> loadCompleted) {
    ResourceManager::Instance().Load<T>(path, std::move(loadCompleted));
  }
  // Takes the loaded object, while UnloadScene takes the url of the scene.
  static void Unload(const Object* assObj) { ResourceManager::Instance().Unload(assObj); }
  static Async& LoadScene(const std::string& url, ResourceAsyncScene::Completed loadCompleted) {
    return ResourceManager::Instance().LoadScene(url, std::move(loadCompleted));
  }
  static void UnloadScene(const std::string& url) { ResourceManager::Instance().UnloadScene(url); }
};

}  // namespace QV

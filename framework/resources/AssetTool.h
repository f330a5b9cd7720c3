#pragma once
// Clones of object templates loaded by path that remember their template, so
// that destroying a clone gives one use of the template back; and the
// configuration files of W/Android/Config/. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/resources/ResourceManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"

class AssetTool {
 public:
  // Clone instance id -> the template it was cloned from.
  static inline std::unordered_map<int, Ref<GameObject>> instCache;

  // Loads the template at path and calls complete with a fresh clone; with
  // nullptr when the template did not load (there is nothing to clone).
  static void LoadInstantiate(const std::string& path, std::function<void(GameObject*)> complete);
  // A clone that gives nothing back when destroyed.
  static GameObject& Clone(const GameObject& srcObj);

  // Destroys the object, gives back its template and clears the reference.
  static void Destroy(Ref<GameObject>& srcObj);
  // Destroys the object and gives back its template.
  static void Destroy(GameObject* srcObj);
  // Destroys any object and clears the reference; gives no template back.
  template <class T>
  static void Destroy(Ref<T>& srcObj) {
    if (T* object = srcObj.Get()) Object::Destroy(object);
    srcObj.Reset();
  }
  // Gives back one use of a resource object loaded by path.
  static void UnloadAssetObject(const Object* srcObj) { QV::ResourceManager::Instance().Unload(srcObj); }
  // Gives back the template of every recorded clone (the clones stay).
  static void Clear();

  // The whole file W/Android/Config/<cfg>. A missing file throws
  // std::filesystem::filesystem_error; a name that would leave the Config
  // folder throws std::invalid_argument and reads nothing.
  static std::vector<std::uint8_t> LoadConfig(const std::string& cfg);
  // The same as text: UTF-8 (a byte-order mark is dropped), or UTF-16 when
  // the file starts with a UTF-16 byte-order mark.
  static std::string LoadConfigText(const std::string& cfg);
};

/*
 * Answers questions about a scene by looking its handle up in the current Runtime's registry on
 * each call. An unknown handle or a missing Runtime gives false, empty text or an empty list.
 */
#include "platform/core/Scene.h"

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneRegistry.h"

namespace {

const SceneRegistry::Entry* EntryOf(int handle) {
  return Runtime::Exists() ? Runtime::Current().scenes().Get(handle) : nullptr;
}

// name() and path() return references, so their fallback must be a string that outlives the call.
const std::string& EmptyText() {
  static const std::string empty;
  return empty;
}

}  // namespace

bool Scene::IsValid() const { return EntryOf(handle) != nullptr; }

bool Scene::isLoaded() const {
  const auto* entry = EntryOf(handle);
  return entry && entry->loaded;
}

const std::string& Scene::name() const {
  const auto* entry = EntryOf(handle);
  return entry ? entry->name : EmptyText();
}

const std::string& Scene::path() const {
  const auto* entry = EntryOf(handle);
  return entry ? entry->path : EmptyText();
}

int Scene::rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> roots;
  if (!IsValid()) return roots;
  for (GameObject* go : Runtime::Current().ObjectsInScene(handle))
    if (!go->transform().parent()) roots.push_back(go);
  return roots;
}

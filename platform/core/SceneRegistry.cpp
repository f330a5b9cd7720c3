/*
 * Keeps the scene entries in a vector in the order they were added, with the two reserved scenes
 * first. A new entry starts as not loaded and must be marked loaded before it can be made active
 * or found by name. Adding or removing an entry can invalidate the Entry pointers handed out by
 * the lookups.
 */
#include "platform/core/SceneRegistry.h"

#include <algorithm>

#include "platform/core/Scene.h"

SceneRegistry::SceneRegistry() {
  entries_.push_back({Scene::kTemplates, "", "", true});
  entries_.push_back({Scene::kLasting, "DontDestroyOnLoad", "", true});
  active_ = Add("Untitled", "");
  MarkLoaded(active_);
}

bool SceneRegistry::SetActive(int handle) {
  const Entry* entry = Get(handle);
  if (!entry || !entry->loaded || handle <= Scene::kLasting) return false;
  active_ = handle;
  return true;
}

const SceneRegistry::Entry* SceneRegistry::Get(int handle) const {
  for (const Entry& entry : entries_)
    if (entry.handle == handle) return &entry;
  return nullptr;
}

const SceneRegistry::Entry* SceneRegistry::FindByName(std::string_view name) const {
  for (const Entry& entry : entries_)
    if (entry.handle > Scene::kLasting && entry.loaded && entry.name == name) return &entry;
  return nullptr;
}

std::vector<const SceneRegistry::Entry*> SceneRegistry::Loaded() const {
  std::vector<const Entry*> loaded;
  for (const Entry& entry : entries_)
    if (entry.handle > Scene::kLasting && entry.loaded) loaded.push_back(&entry);
  return loaded;
}

// Handles count up from 2 and are not reused, so an old handle can't come to mean a newer scene.
int SceneRegistry::Add(std::string name, std::string path) {
  entries_.push_back({nextHandle_, std::move(name), std::move(path), false});
  return nextHandle_++;
}

void SceneRegistry::MarkLoaded(int handle) {
  for (Entry& entry : entries_)
    if (entry.handle == handle) entry.loaded = true;
}

void SceneRegistry::Remove(int handle) {
  std::erase_if(entries_, [handle](const Entry& e) { return e.handle == handle; });
  // The active handle must name a loaded scene, so the earliest one left takes over, or a new
  // "Untitled" if none is. Removing a lone scene 2 right after start makes "Untitled" scene 3.
  if (active_ == handle) {
    auto loaded = Loaded();
    active_ = loaded.empty() ? Add("Untitled", "") : loaded.front()->handle;
    MarkLoaded(active_);
  }
}

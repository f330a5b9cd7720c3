/*
 * Builds scene objects, edits their component list and active flag, and looks up live ones by
 * name, path or tag. Construction attaches a Transform before anything else, and later code counts
 * on that: ReplaceTransform swaps the first list entry. The searches walk the runtime's live
 * objects and pass over inactive ones.
 */
#include "platform/core/GameObject.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneRegistry.h"

namespace {

// The first segment must be the root's own name and the rest must lead to a descendant: for
// "Canvas/Panel/Gold" the root is named Canvas and its transform has to find "Panel/Gold".
bool MatchesPath(const GameObject& root, std::string_view path) {
  auto slash = path.find('/');
  if (slash == std::string_view::npos) return root.name() == path;
  if (root.name() != path.substr(0, slash)) return false;
  return root.transform().Find(path.substr(slash + 1)) != nullptr;
}

}  // namespace

GameObject& GameObject::Create(std::string name) {
  Runtime& runtime = Runtime::Current();
  return runtime.NewGameObject(std::move(name), runtime.scenes().activeHandle());
}

GameObject::GameObject(std::string name, int sceneHandle) : sceneHandle_(sceneHandle) {
  SetName(std::move(name));
  activeInHierarchy_ = sceneHandle != Scene::kTemplates;
  Attach(std::make_unique<Transform>());
}

GameObject::~GameObject() {
  // Components go in reverse order so that the transform, which others may
  // reach in their destructors, goes last.
  while (!components_.empty()) components_.pop_back();
}

void GameObject::SetLayer(int layer) {
  PLATFORM_ASSERT(layer >= 0 && layer < 32, "layer out of range 0..31");
  layer_ = layer;
  ++Transform::changes_;  // caches keyed on transforms also hold the layer
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Transform* parent = transform_->parent();
  // Without a parent, a scene object counts as having an active one and a template as having an
  // inactive one, so a template root never activates.
  const bool parentActive = parent ? parent->gameObject().activeInHierarchy() : !isTemplate();
  const bool nowActive = active && parentActive;
  // Under an inactive parent only activeSelf_ changes: true && false equals the current false, so
  // the runtime is not called.
  if (nowActive == activeInHierarchy_) return;
  if (nowActive) Runtime::Current().Activate(*this);
  else Runtime::Current().Deactivate(*this);
}

Component& GameObject::Attach(std::unique_ptr<Component> component) {
  component->gameObject_ = this;
  Component& added = *component;
  // Only the constructor's Transform is taken here; later ones go through ReplaceTransform.
  if (!transform_) transform_ = dynamic_cast<Transform*>(&added);
  components_.push_back(std::move(component));
  if (!isTemplate() && Runtime::Exists()) Runtime::Current().OnComponentAdded(added);
  return added;
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> replacement) {
  Transform& old = *transform_;
  replacement->gameObject_ = this;
  replacement->CopyPoseFrom(old);
  replacement->parent_ = old.parent_;
  replacement->children_ = std::move(old.children_);
  for (Transform* child : replacement->children_) child->parent_ = replacement.get();
  if (old.parent_) {
    // Overwrites the parent's entry in place, so the sibling order stays the same.
    for (Transform*& sibling : old.parent_->children_)
      if (sibling == &old) sibling = replacement.get();
  }
  transform_ = replacement.get();
  ++Transform::changes_;
  // Destroys the old transform, so the links to it must have been moved first.
  components_.front() = std::move(replacement);
}

void GameObject::RemoveComponent(Component& component) {
  for (auto it = components_.begin(); it != components_.end(); ++it) {
    if (it->get() == &component) {
      components_.erase(it);
      return;
    }
  }
}

GameObject* GameObject::Find(std::string_view name) {
  std::string_view rootPath = name.starts_with('/') ? name.substr(1) : name;
  for (GameObject* go : Runtime::Current().LiveObjects()) {
    if (!go->activeInHierarchy()) continue;
    if (rootPath.find('/') == std::string_view::npos) {
      if (go->name() == rootPath) return go;
    } else if (!go->transform().parent() && MatchesPath(*go, rootPath)) {
      // MatchesPath has just shown that this path resolves, so found is not null. An inactive
      // target does not end the search, since another root of the same name may still match.
      Transform* found = go->transform().Find(rootPath.substr(rootPath.find('/') + 1));
      if (found->gameObject().activeInHierarchy()) return &found->gameObject();
    }
  }
  return nullptr;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  for (GameObject* go : Runtime::Current().LiveObjects())
    if (go->activeInHierarchy() && go->CompareTag(tag)) return go;
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> found;
  for (GameObject* go : Runtime::Current().LiveObjects())
    if (go->activeInHierarchy() && go->CompareTag(tag)) found.push_back(go);
  return found;
}

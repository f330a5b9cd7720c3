/*
 * Gives typed access to an object's components and to those of its relatives. One owning list
 * holds them, transform first; AddComponent appends to it, or swaps the transform when given a
 * Transform class. The queries test entries with dynamic_cast and move between objects through the
 * transforms. The template bodies follow the class because they need the full Behaviour and
 * Transform types.
 */
#pragma once
// GameObject: a scene object with a name, tag, layer, active flag, one
// Transform and any number of components. The runtime owns every scene
// object; hold one across frames with Ref<GameObject>.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

class Transform;

class GameObject final : public Object {
 public:
  // Creates an active scene object in the active scene, at the origin.
  static GameObject& Create(std::string name = "GameObject");
  ~GameObject() override;

  [[nodiscard]] Transform& transform() const { return *transform_; }
  [[nodiscard]] GameObject& gameObject() { return *this; }
  [[nodiscard]] const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  [[nodiscard]] int layer() const { return layer_; }
  void SetLayer(int layer);
  [[nodiscard]] Scene scene() const { return Scene{sceneHandle_}; }

  [[nodiscard]] bool activeSelf() const { return activeSelf_; }
  [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  // A template (an asset) is never live: no lifecycle calls, not found by Find.
  [[nodiscard]] bool isTemplate() const { return sceneHandle_ == Scene::kTemplates; }

  template <class T>
  T& AddComponent();
  template <class T>
  [[nodiscard]] T* GetComponent() const;
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponents() const;
  template <class T>
  [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  [[nodiscard]] T* GetComponentInParent() const;

  [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  void RemoveComponent(Component& component);  // immediate; used by Destroy

  // The first live active scene object with this name, or a path "A/B/C" from a root.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class Runtime;
  friend class Transform;
  friend class SceneLoader;
  explicit GameObject(std::string name, int sceneHandle);
  Component& Attach(std::unique_ptr<Component> component);
  void ReplaceTransform(std::unique_ptr<Transform> replacement);
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const;

  // Entry 0 is the transform: the constructor attaches it first and ReplaceTransform writes its
  // replacement back to the front.
  std::vector<std::unique_ptr<Component>> components_;
  // Points into components_ without owning; null until the constructor's Attach sets it.
  Transform* transform_ = nullptr;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  int sceneHandle_ = 0;
  int ownerSlot_ = -1;  // index in the runtime's object list
  // The object's own switch; it can be true while an inactive parent keeps activeInHierarchy_
  // false.
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
};

#include "platform/core/Behaviour.h"
#include "platform/core/Transform.h"

template <class T>
T& GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component class");
  // An object has one transform, so a Transform class replaces it, taking over pose, parent and
  // children, instead of being appended. References to the old transform go stale.
  if constexpr (std::is_base_of_v<Transform, T>) {
    auto replacement = std::make_unique<T>();
    T& added = *replacement;
    ReplaceTransform(std::move(replacement));
    return added;
  } else {
    auto component = std::make_unique<T>();
    // Hooks are set before Attach, which may report the component to the runtime at once.
    if constexpr (std::is_base_of_v<Behaviour, T>) component->hooks_ = Behaviour::HooksOf<T>();
    return static_cast<T&>(Attach(std::move(component)));
  }
}

template <class T>
T* GameObject::GetComponent() const {
  // A base class T also matches derived components; with several matches the earliest in the list
  // wins.
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
  // An inactive object cuts off its whole subtree. Templates are exempt because their
  // activeInHierarchy_ is false, and a search in one would otherwise find nothing.
  if (!includeInactive && !activeInHierarchy_ && !isTemplate()) return;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  // Own components come before the children's, depth first: for A with children B and C, and D
  // under B, the order is A, B, D, C.
  for (Transform* child : transform_->children())
    child->gameObject().CollectInChildren(out, includeInactive);
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  CollectInChildren(out, includeInactive);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  // An inactive object's own match is passed over, yet its children are still visited and each is
  // put to the same test.
  if (auto* own = GetComponent<T>(); own && (includeInactive || activeInHierarchy_ || isTemplate()))
    return own;
  for (Transform* child : transform_->children())
    if (auto* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  // Starts at this object itself and climbs to the root; active flags are not looked at.
  for (Transform* t = transform_; t; t = t->parent())
    if (auto* found = t->gameObject().GetComponent<T>()) return found;
  return nullptr;
}

// Component's lookups are defined here because they call GameObject's templates. They go through
// gameObject_, which is set on attaching, so a component's constructor cannot use them.
template <class T>
T* Component::GetComponent() const { return gameObject_->GetComponent<T>(); }
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const { return gameObject_->GetComponentInParent<T>(); }

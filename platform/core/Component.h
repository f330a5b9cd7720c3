#pragma once
// Component: a part attached to one scene object. Components are owned by
// their GameObject and created through GameObject::AddComponent.

#include <string>

#include "platform/core/Object.h"

class GameObject;
class Transform;

class Component : public Object {
 public:
  [[nodiscard]] GameObject& gameObject() const { return *gameObject_; }
  [[nodiscard]] Transform& transform() const;
  const std::string& name() const override;
  void SetName(std::string name) override;
  [[nodiscard]] const std::string& tag() const;
  [[nodiscard]] bool CompareTag(std::string_view tag) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

 protected:
  Component() = default;

 private:
  friend class GameObject;
  GameObject* gameObject_ = nullptr;
};

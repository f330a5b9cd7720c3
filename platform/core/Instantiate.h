#pragma once
// Instantiate: deep copies of a scene object or template, with their components
// and registered field values. References that point inside the copied
// hierarchy are remapped to the copies; others are kept. The copy's root is
// named "<name>(Clone)" and wakes (Awake, OnEnable) once fully wired.

#include <type_traits>

#include "platform/core/GameObject.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

// The copy goes under parent (local pose kept unless worldPositionStays), or
// becomes a root of sceneHandle (-1: the active scene; the parent's scene when
// there is a parent).
GameObject& InstantiateObject(const GameObject& original, Transform* parent = nullptr,
                              bool worldPositionStays = false, int sceneHandle = -1);

inline GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr,
                               bool worldPositionStays = false) {
  return InstantiateObject(original, parent, worldPositionStays);
}
GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// Copies of a component's object, returned as the matching component of the copy.
template <class T, class = std::enable_if_t<std::is_base_of_v<Component, T>>>
T& Instantiate(const T& original, Transform* parent = nullptr, bool worldPositionStays = false) {
  const GameObject& source = original.gameObject();
  GameObject& copy = InstantiateObject(source, parent, worldPositionStays);
  const auto& from = source.components();
  for (std::size_t i = 0; i < from.size(); ++i)
    if (from[i].get() == &original) return static_cast<T&>(*copy.components()[i]);
  return *copy.GetComponent<T>();
}

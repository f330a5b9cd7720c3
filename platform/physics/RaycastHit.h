#pragma once
// RaycastHit: where a ray met a collider. Its pointers are valid within the
// call that produced it; keep a Ref to hold the collider longer.

#include "platform/math/Vector3.h"

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;
  Vector3 point;
  Vector3 normal;  // the surface's outward normal at point
  float distance = 0;

  // The hit collider's object and transform, and the body it belongs to (or nullptr).
  [[nodiscard]] GameObject* gameObject() const;
  [[nodiscard]] Transform* transform() const;
  [[nodiscard]] Rigidbody* rigidbody() const;
};

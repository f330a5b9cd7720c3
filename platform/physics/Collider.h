#pragma once
// Collider: the base of the shapes that take part in physics. While enabled on
// an active object it is part of the physics world: ray and sphere queries see
// it, and it touches other colliders. A trigger (isTrigger) only reports who
// enters it; a solid collider stops dynamic bodies. A collider belongs to the
// nearest enabled Rigidbody on its object or a parent; without one it is static.
// A trigger reports only when one of the two colliders belongs to a body.

#include "platform/core/Behaviour.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/WorldShape.h"

class Rigidbody;

class Collider : public Behaviour {
 public:
  bool isTrigger = false;
  Vector3 center;  // shape centre in the object's local space

  // The body this collider moves with, or nullptr when static.
  [[nodiscard]] Rigidbody* attachedRigidbody() const { return body_; }
  // The shape placed by the transform's position, rotation and lossy scale.
  [[nodiscard]] WorldShape worldShape() const;
  // Nearest point of the collider to a world point (the point itself when inside).
  [[nodiscard]] Vector3 ClosestPoint(const Vector3& position) const { return worldShape().ClosestPoint(position); }

  void OnEnable() override;
  void OnDisable() override;

 protected:
  Collider() = default;
  // The shape from the world centre, rotation and absolute lossy scale.
  [[nodiscard]] virtual WorldShape PlaceShape(const Vector3& worldCenter, const Quaternion& rotation,
                                              const Vector3& scale) const = 0;

 private:
  friend class PhysicsWorld;
  int proxy_ = -1;             // index in the world's collider list; -1 outside it
  Rigidbody* body_ = nullptr;  // kept by the world while both are in it
};

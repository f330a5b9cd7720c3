#pragma once
// Collision: what a behaviour learns in OnCollisionEnter about the collider
// its object ran into. Valid for the duration of the call only.

#include "platform/math/Vector3.h"

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point;
  Vector3 normal;  // unit, pointing from the other collider toward this one
  float separation = 0;  // negative: how deep the two overlapped
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

class Collision {
 public:
  Collision(Rigidbody* otherBody, Vector3 relativeVelocity, const ContactPoint& contact)
      : rigidbody_(otherBody), relativeVelocity_(relativeVelocity), contact_(contact) {}

  // The other collider, its object and transform, and its body (nullptr when static).
  [[nodiscard]] Collider& collider() const { return *contact_.otherCollider; }
  [[nodiscard]] GameObject& gameObject() const;
  [[nodiscard]] Transform& transform() const;
  [[nodiscard]] Rigidbody* rigidbody() const { return rigidbody_; }
  // This body's velocity minus the other's, just before they met.
  [[nodiscard]] Vector3 relativeVelocity() const { return relativeVelocity_; }
  [[nodiscard]] int contactCount() const { return 1; }
  [[nodiscard]] const ContactPoint& GetContact(int index) const;

 private:
  Rigidbody* rigidbody_;
  Vector3 relativeVelocity_;
  ContactPoint contact_;
};

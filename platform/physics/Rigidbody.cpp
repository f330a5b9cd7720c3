/*
 * Lets a body join the PhysicsWorld when enabled and leave it when disabled, and turns forces into
 * motion. Instant modes change velocity directly, while the others add up in pendingAcceleration_
 * until a physics step uses them.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

PLATFORM_COMPONENT(Rigidbody, Behaviour, FIELD(mass), FIELD(drag), FIELD(useGravity), FIELD(isKinematic))

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (isKinematic) return;
  switch (mode) {
    case ForceMode::Force: pendingAcceleration_ += force * inverseMass(); break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    case ForceMode::Impulse: velocity += force * inverseMass(); break;
    case ForceMode::VelocityChange: velocity += force; break;
  }
}

Vector3 Rigidbody::position() const { return transform().position(); }

// A mass of zero, below zero or NaN fails the comparison and counts as 1e-7, so the division stays
// finite.
float Rigidbody::inverseMass() const {
  constexpr float kMinMass = 1e-7f;
  return 1.0f / (mass > kMinMass ? mass : kMinMass);
}

void Rigidbody::OnEnable() { Runtime::Current().Service<PhysicsWorld>().AddBody(*this); }

void Rigidbody::OnDisable() {
  if (auto* world = Runtime::Current().FindService<PhysicsWorld>()) world->RemoveBody(*this);
}

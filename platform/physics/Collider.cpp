/*
 * Places the shape from the current transform on request, and joins or leaves the physics world as
 * the collider is enabled or disabled.
 */
#include "platform/physics/Collider.h"

#include <cmath>

#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

PLATFORM_COMPONENT(Collider, Behaviour, FIELD(isTrigger), FIELD(center))

WorldShape Collider::worldShape() const {
  const Transform& t = transform();
  const Vector3 s = t.lossyScale();
  return PlaceShape(t.TransformPoint(center), t.rotation(), {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

void Collider::OnEnable() { Runtime::Current().Service<PhysicsWorld>().AddCollider(*this); }

void Collider::OnDisable() {
  // FindService may find no world; then there is nothing to leave.
  if (auto* world = Runtime::Current().FindService<PhysicsWorld>()) world->RemoveCollider(*this);
}

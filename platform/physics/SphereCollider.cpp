/*
 * Places the sphere in the world; the rotation goes unused because turning a ball about its centre
 * changes nothing.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ClassRegistry.h"

PLATFORM_COMPONENT(SphereCollider, Collider, FIELD(radius))

WorldShape SphereCollider::PlaceShape(const Vector3& worldCenter, const Quaternion&, const Vector3& scale) const {
  WorldShape shape;
  shape.type = ShapeType::Sphere;
  shape.center = worldCenter;
  // A radius of -0.5 with scale (1, 3, 2) gives 1.5.
  shape.radius = std::fabs(radius) * std::max({scale.x, scale.y, scale.z});
  return shape;
}

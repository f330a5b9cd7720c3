/*
 * Turns the collider's local size into a world-space box of rotated axes and half extents.
 */
#include "platform/physics/BoxCollider.h"

#include <cmath>

#include "platform/core/ClassRegistry.h"

PLATFORM_COMPONENT(BoxCollider, Collider, FIELD(size))

WorldShape BoxCollider::PlaceShape(const Vector3& worldCenter, const Quaternion& rotation, const Vector3& scale) const {
  WorldShape shape;
  shape.type = ShapeType::Box;
  shape.center = worldCenter;
  shape.axes[0] = rotation * Vector3::right;
  shape.axes[1] = rotation * Vector3::up;
  shape.axes[2] = rotation * Vector3::forward;
  // A negative size counts as positive: size.x -2 with scale.x 3 gives 3.
  shape.halfExtents = {std::fabs(size.x) * scale.x * 0.5f, std::fabs(size.y) * scale.y * 0.5f,
                       std::fabs(size.z) * scale.z * 0.5f};
  return shape;
}

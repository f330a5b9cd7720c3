/*
 * Turns the collider's fields and the scale into a capsule described by a centre, a radius and
 * half of its inner segment, turned into world space.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ClassRegistry.h"

PLATFORM_COMPONENT(CapsuleCollider, Collider, FIELD(radius), FIELD(height), FIELD(direction))

WorldShape CapsuleCollider::PlaceShape(const Vector3& worldCenter, const Quaternion& rotation,
                                       const Vector3& scale) const {
  // An out-of-range direction (bad scene data) falls back to the y axis.
  const int axis = direction >= 0 && direction <= 2 ? direction : 1;
  const float s[3] = {scale.x, scale.y, scale.z};
  const float axisScale = s[axis];
  const float radiusScale = std::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
  static constexpr Vector3 kAxes[3] = {Vector3::right, Vector3::up, Vector3::forward};
  WorldShape shape;
  shape.type = ShapeType::Capsule;
  shape.center = worldCenter;
  shape.radius = std::fabs(radius) * radiusScale;
  // The round ends take one radius each: height 2 and radius 0.5 at scale 1 leave 0.5, while
  // height 0.8 gives 0.4 - 0.5, held at 0, a sphere.
  const float halfLength = std::max(0.0f, std::fabs(height) * axisScale * 0.5f - shape.radius);
  shape.halfSegment = rotation * (kAxes[axis] * halfLength);
  return shape;
}

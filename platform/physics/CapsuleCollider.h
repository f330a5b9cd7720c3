#pragma once
// CapsuleCollider: a cylinder with round ends, `height` long in total (ends
// included) along the local axis `direction` (0 x, 1 y, 2 z), of `radius`.
// The height scales with that axis, the radius with the larger of the others;
// a height below twice the radius gives a sphere.

#include "platform/physics/Collider.h"

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;

 protected:
  [[nodiscard]] WorldShape PlaceShape(const Vector3& worldCenter, const Quaternion& rotation,
                                      const Vector3& scale) const override;
};

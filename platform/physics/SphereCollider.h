#pragma once
// SphereCollider: a ball of `radius` around `center`, scaled by the largest
// axis of the lossy scale.

#include "platform/physics/Collider.h"

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

 protected:
  [[nodiscard]] WorldShape PlaceShape(const Vector3& worldCenter, const Quaternion& rotation,
                                      const Vector3& scale) const override;
};

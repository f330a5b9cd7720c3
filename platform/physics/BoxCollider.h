#pragma once
// BoxCollider: a box of `size` around `center`, turned with the object and
// scaled per axis by the lossy scale.

#include "platform/physics/Collider.h"

class BoxCollider : public Collider {
 public:
  Vector3 size = Vector3::one;

 protected:
  [[nodiscard]] WorldShape PlaceShape(const Vector3& worldCenter, const Quaternion& rotation,
                                      const Vector3& scale) const override;
};

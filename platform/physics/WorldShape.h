#pragma once
// WorldShape: a collider's shape placed in the world (centre, orientation and
// sizes after the transform's position, rotation and lossy scale), with the
// geometric tests the physics world runs on it.

#include <cmath>
#include <cstdint>

#include "platform/math/Ray.h"
#include "platform/math/Vector3.h"

struct Aabb {
  Vector3 min;
  Vector3 max;

  [[nodiscard]] bool finite() const {
    return std::isfinite(min.x) && std::isfinite(min.y) && std::isfinite(min.z) && std::isfinite(max.x) &&
           std::isfinite(max.y) && std::isfinite(max.z);
  }
  [[nodiscard]] bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y &&
           min.z <= o.max.z && o.min.z <= max.z;
  }
};

enum class ShapeType : std::uint8_t { Sphere, Capsule, Box };

struct WorldShape {
  ShapeType type = ShapeType::Sphere;
  Vector3 center;
  float radius = 0;           // sphere and capsule
  Vector3 halfSegment;        // capsule: the segment's ends are center +- halfSegment
  Vector3 axes[3];            // box: world directions of the local x, y, z axes
  Vector3 halfExtents;        // box: half the size along each local axis

  [[nodiscard]] Aabb Bounds() const;
  // Nearest point of the shape to p (p itself when inside).
  [[nodiscard]] Vector3 ClosestPoint(const Vector3& p) const;
};

// Where a ray first enters a shape, within maxDistance. A ray starting inside
// the shape does not hit it.
bool RaycastShape(const WorldShape& shape, const Ray& ray, float maxDistance, float& distance, Vector3& normal);

// Whether a sphere touches or overlaps the shape.
bool ShapeOverlapsSphere(const WorldShape& shape, const Vector3& center, float radius);

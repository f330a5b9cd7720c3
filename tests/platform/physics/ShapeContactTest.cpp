/*
 * Checks FindContact on pairs of spheres, capsules and boxes against depths and normals worked out
 * by hand. The three builders fill a WorldShape directly in world space, so no physics world,
 * object or transform is involved.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "platform/math/Quaternion.h"
#include "platform/physics/ShapeContact.h"

namespace {

WorldShape Ball(Vector3 c, float r) {
  WorldShape s;
  s.type = ShapeType::Sphere;
  s.center = c;
  s.radius = r;
  return s;
}

// halfSegment runs from the centre to the middle of one round end, so the capsule's full length is
// twice its length plus twice r.
WorldShape Pill(Vector3 c, Vector3 halfSegment, float r) {
  WorldShape s = Ball(c, r);
  s.type = ShapeType::Capsule;
  s.halfSegment = halfSegment;
  return s;
}

// yaw is in degrees about the y axis. The axes are unit vectors in world space, and halfExtents
// are measured along them.
WorldShape Crate(Vector3 c, Vector3 half, float yaw = 0) {
  WorldShape s;
  s.type = ShapeType::Box;
  s.center = c;
  s.halfExtents = half;
  const Quaternion q = Quaternion::Euler(0, yaw, 0);
  s.axes[0] = q * Vector3::right;
  s.axes[1] = q * Vector3::up;
  s.axes[2] = q * Vector3::forward;
  return s;
}

TEST(ShapeContactTest, DepthAndNormalOfEveryShapePair) {
  struct Case {
    const char* what;
    WorldShape a, b;
    float depth;
    Vector3 normal;  // from a to b
  };
  const Vector3 up = Vector3::up, right = Vector3::right;
  // Depth is positive for an overlap and negative for a gap: radii of 1 at a distance of 1.5 give
  // 0.5, at 3 they give -1. With the sphere's centre inside the box, depth is the way out to the
  // nearest face plus the radius, 0.2 + 0.5 = 0.7. Swapping a and b keeps the depth and flips the
  // normal.
  const Case cases[] = {
      {"spheres", Ball({0, 0, 0}, 1), Ball({1.5f, 0, 0}, 1), 0.5f, right},
      {"spheres apart", Ball({0, 0, 0}, 1), Ball({3, 0, 0}, 1), -1, right},
      {"sphere on a box", Crate({0, -1, 0}, {5, 1, 5}), Ball({1, 0.4f, 2}, 0.5f), 0.1f, up},
      {"box under a sphere", Ball({1, 0.4f, 2}, 0.5f), Crate({0, -1, 0}, {5, 1, 5}), 0.1f, -up},
      {"sphere centre inside a box", Crate({0, 0, 0}, {1, 1, 1}), Ball({0.8f, 0, 0}, 0.5f), 0.7f, right},
      {"capsule lying on a box", Crate({0, -1, 0}, {5, 1, 5}), Pill({0, 0.3f, 0}, {1, 0, 0}, 0.5f), 0.2f, up},
      {"capsule standing on a box", Crate({0, -1, 0}, {5, 1, 5}), Pill({0, 0.9f, 0}, {0, 0.5f, 0}, 0.5f), 0.1f, up},
      {"capsule beside a box corner", Crate({0, 0, 0}, {1, 1, 1}), Pill({1.4f, 0, 1.4f}, {0, 3, 0}, 0.5f),
       0.5f - 0.4f * std::sqrt(2.0f), Vector3(1, 0, 1).normalized()},
      {"crossed capsules", Pill({0, 0, 0}, {2, 0, 0}, 0.5f), Pill({0, 0.8f, 0}, {0, 0, 2}, 0.5f), 0.2f, up},
      {"capsule end on a sphere", Pill({0, 0, 0}, {0, 1, 0}, 0.5f), Ball({0, 2.2f, 0}, 0.5f), -0.2f, up},
      {"stacked boxes", Crate({0, 0, 0}, {1, 1, 1}), Crate({0.3f, 1.9f, 0}, {1, 1, 1}), 0.1f, up},
      {"turned box on a box", Crate({0, 0, 0}, {1, 1, 1}), Crate({0, 1.9f, 0}, {1, 1, 1}, 45), 0.1f, up},
      {"boxes side by side", Crate({0, 0, 0}, {1, 1, 1}), Crate({-1.8f, 0, 0}, {1, 1, 1}), 0.2f, -right},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ShapeContact contact = FindContact(c.a, c.b);
    EXPECT_NEAR(contact.depth, c.depth, 2e-3f);
    EXPECT_NEAR((contact.normal - c.normal).magnitude(), 0, 2e-3f);
  }
}

}  // namespace

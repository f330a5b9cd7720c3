/*
 * Answers geometric questions about one placed sphere, capsule or box: its bounds, its closest
 * point to a given point, and where a ray enters it. RaycastShape picks the test by shape type and
 * applies the distance limit afterwards. The ray tests treat shapes as solid, report no hit for a
 * ray that starts inside, and need a unit direction for their results to be distances.
 */
#include "platform/physics/WorldShape.h"

#include <cmath>
#include <limits>

#include "platform/physics/SegmentMath.h"

namespace {

bool RaycastSphere(const Vector3& c, float r, const Ray& ray, float& t, Vector3& normal) {
  const Vector3 m = ray.origin - c;
  const float b = Vector3::Dot(m, ray.direction);
  const float k = m.sqrMagnitude() - r * r;
  if (k < 0 || b > 0) return false;  // starts inside, or outside and pointing away
  const float disc = b * b - k;
  if (disc < 0) return false;
  // The smaller root is the entry point. From 5 units away, aimed at the centre of a sphere of
  // radius 1: b = -5, k = 24, disc = 1, so t = 4.
  t = std::fmax(0.0f, -b - std::sqrt(disc));
  normal = (ray.GetPoint(t) - c).normalized();
  return true;
}

// Cuts the ray with the box's three pairs of faces: tMin is the latest entry, tMax the earliest
// exit, and the ray misses once entry comes after exit.
bool RaycastBox(const WorldShape& box, const Ray& ray, float& t, Vector3& normal) {
  float tMin = -std::numeric_limits<float>::infinity();
  float tMax = std::numeric_limits<float>::infinity();
  int entryAxis = -1;
  float entrySign = 1;
  const Vector3 rel = ray.origin - box.center;
  const float half[3] = {box.halfExtents.x, box.halfExtents.y, box.halfExtents.z};
  for (int i = 0; i < 3; ++i) {
    const float o = Vector3::Dot(rel, box.axes[i]);
    const float d = Vector3::Dot(ray.direction, box.axes[i]);
    // A ray parallel to these faces never crosses them: it misses if it runs outside the pair, and
    // otherwise they set no limit.
    if (std::fabs(d) < 1e-8f) {
      if (std::fabs(o) > half[i]) return false;
      continue;
    }
    float t1 = (-half[i] - o) / d;
    float t2 = (half[i] - o) / d;
    if (t1 > t2) std::swap(t1, t2);
    if (t1 > tMin) {
      tMin = t1;
      entryAxis = i;
      // Moving along +axis the ray enters through the negative face, so the outward normal is
      // opposite to the travel.
      entrySign = d > 0 ? -1.0f : 1.0f;
    }
    tMax = std::fmin(tMax, t2);
    if (tMin > tMax) return false;
  }
  if (entryAxis < 0 || tMin < 0) return false;  // starts inside
  t = tMin;
  normal = box.axes[entryAxis] * entrySign;
  return true;
}

bool RaycastCapsule(const WorldShape& capsule, const Ray& ray, float& t, Vector3& normal) {
  const Vector3 a = capsule.center - capsule.halfSegment;
  const Vector3 b = capsule.center + capsule.halfSegment;
  const float r = capsule.radius;
  // Checked for the whole capsule first, because a ray starting in the middle section could
  // otherwise hit an end sphere from within.
  if ((ClosestOnSegment(a, b, ray.origin) - ray.origin).sqrMagnitude() < r * r) return false;
  bool hit = false;
  float best = std::numeric_limits<float>::infinity();
  auto consider = [&](float candidate, const Vector3& n) {
    if (candidate < best) {
      best = candidate;
      normal = n;
      hit = true;
    }
  };
  float ts;
  Vector3 ns;
  if (RaycastSphere(a, r, ray, ts, ns)) consider(ts, ns);
  if (RaycastSphere(b, r, ray, ts, ns)) consider(ts, ns);
  // The side of the cylinder between the two end spheres.
  const Vector3 axis = b - a;
  const Vector3 m = ray.origin - a;
  const float dd = axis.sqrMagnitude();
  const float md = Vector3::Dot(m, axis);
  const float nd = Vector3::Dot(ray.direction, axis);
  const float qa = dd - nd * nd;
  // qa nears zero when the ray runs along the axis; the side cannot be entered then, and the end
  // spheres alone decide.
  if (dd > 1e-12f && qa > 1e-9f * dd) {
    const float qb = dd * Vector3::Dot(m, ray.direction) - nd * md;
    const float qc = dd * (m.sqrMagnitude() - r * r) - md * md;
    const float disc = qb * qb - qa * qc;
    if (disc >= 0) {
      const float tc = (-qb - std::sqrt(disc)) / qa;
      const float s = md + tc * nd;
      // s is the position along the axis times dd, so 0 to dd spans the segment; beyond it the end
      // spheres take over.
      if (tc >= 0 && s >= 0 && s <= dd) {
        const Vector3 p = ray.GetPoint(tc);
        consider(tc, (p - (a + axis * (s / dd))).normalized());
      }
    }
  }
  t = best;
  return hit;
}

}  // namespace

Aabb WorldShape::Bounds() const {
  switch (type) {
    case ShapeType::Sphere: {
      const Vector3 r{radius, radius, radius};
      return {center - r, center + r};
    }
    case ShapeType::Capsule: {
      const Vector3 r{radius, radius, radius};
      const Vector3 a = center - halfSegment, b = center + halfSegment;
      return {Vector3::Min(a, b) - r, Vector3::Max(a, b) + r};
    }
    case ShapeType::Box: break;
  }
  // Each axis adds its reach along x, y and z. A box with halves of 1 turned 45 degrees about z
  // reaches 0.71 + 0.71 = 1.41 in x.
  Vector3 e;
  const float half[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
  for (int j = 0; j < 3; ++j) {
    e.x += std::fabs(axes[j].x) * half[j];
    e.y += std::fabs(axes[j].y) * half[j];
    e.z += std::fabs(axes[j].z) * half[j];
  }
  return {center - e, center + e};
}

Vector3 WorldShape::ClosestPoint(const Vector3& p) const {
  if (type == ShapeType::Box) {
    const Vector3 rel = p - center;
    const float half[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
    Vector3 q = center;
    for (int i = 0; i < 3; ++i) {
      const float d = Vector3::Dot(rel, axes[i]);
      q += axes[i] * std::fmax(-half[i], std::fmin(half[i], d));
    }
    return q;
  }
  const Vector3 core =
      type == ShapeType::Sphere ? center : ClosestOnSegment(center - halfSegment, center + halfSegment, p);
  const Vector3 d = p - core;
  const float sq = d.sqrMagnitude();
  if (sq <= radius * radius) return p;
  // sq is above radius squared here, so the root cannot be zero.
  return core + d * (radius / std::sqrt(sq));
}

bool RaycastShape(const WorldShape& shape, const Ray& ray, float maxDistance, float& distance, Vector3& normal) {
  float t = 0;
  bool hit = false;
  switch (shape.type) {
    case ShapeType::Sphere: hit = RaycastSphere(shape.center, shape.radius, ray, t, normal); break;
    case ShapeType::Capsule: hit = RaycastCapsule(shape, ray, t, normal); break;
    case ShapeType::Box: hit = RaycastBox(shape, ray, t, normal); break;
  }
  // A hit beyond the limit may already have written normal, so callers should read the outputs
  // only on true.
  if (!hit || t > maxDistance) return false;
  distance = t;
  return true;
}

// A centre inside the shape is its own closest point, at distance 0, so it counts as overlapping,
// as does exact touching.
bool ShapeOverlapsSphere(const WorldShape& shape, const Vector3& center, float radius) {
  return (shape.ClosestPoint(center) - center).sqrMagnitude() <= radius * radius;
}

#include "platform/physics/ShapeContact.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/SegmentMath.h"

namespace {

void SegmentOf(const WorldShape& s, Vector3& p, Vector3& q) {
  p = s.center - s.halfSegment;
  q = s.center + s.halfSegment;
}

ShapeContact RoundRound(const WorldShape& a, const WorldShape& b) {
  Vector3 pa, qa, pb, qb, ca, cb;
  SegmentOf(a, pa, qa);
  SegmentOf(b, pb, qb);
  ClosestBetweenSegments(pa, qa, pb, qb, ca, cb);
  const Vector3 d = cb - ca;
  const float dist = d.magnitude();
  ShapeContact c;
  c.normal = dist > 1e-6f ? d / dist : Vector3::up;
  c.depth = a.radius + b.radius - dist;
  c.point = ca + c.normal * (a.radius - c.depth * 0.5f);
  return c;
}

float Half(const WorldShape& box, int i) {
  return i == 0 ? box.halfExtents.x : (i == 1 ? box.halfExtents.y : box.halfExtents.z);
}

// A sphere of `radius` at p against a box; the normal points from the box to p.
ShapeContact PointBox(const Vector3& p, float radius, const WorldShape& box) {
  const Vector3 closest = box.ClosestPoint(p);
  const Vector3 d = p - closest;
  const float sq = d.sqrMagnitude();
  ShapeContact c;
  if (sq > 1e-12f) {
    const float dist = std::sqrt(sq);
    c.normal = d / dist;
    c.depth = radius - dist;
    c.point = closest;
    return c;
  }
  // Inside: out through the nearest face.
  const Vector3 rel = p - box.center;
  float best = INFINITY;
  for (int i = 0; i < 3; ++i) {
    const float along = Vector3::Dot(rel, box.axes[i]);
    const float faceDistance = Half(box, i) - std::fabs(along);
    if (faceDistance < best) {
      best = faceDistance;
      c.normal = box.axes[i] * (along < 0 ? -1.0f : 1.0f);
    }
  }
  c.depth = radius + best;
  c.point = p;
  return c;
}

float SqDistanceToBox(const Vector3& p, const WorldShape& box) { return (box.ClosestPoint(p) - p).sqrMagnitude(); }

// Depth of p inside a box (distance to its nearest face), negative outside.
float InsideDepth(const Vector3& p, const WorldShape& box) {
  const Vector3 rel = p - box.center;
  float depth = INFINITY;
  for (int i = 0; i < 3; ++i) depth = std::fmin(depth, Half(box, i) - std::fabs(Vector3::Dot(rel, box.axes[i])));
  return depth;
}

// A capsule (or sphere) against a box: the distance to a box along a segment
// is convex, so a ternary search finds the nearest segment point; a segment
// through the box pushes out from its deepest sampled point.
ShapeContact RoundBox(const WorldShape& round, const WorldShape& box) {
  Vector3 p, q;
  SegmentOf(round, p, q);
  if ((q - p).sqrMagnitude() < 1e-12f) return PointBox(p, round.radius, box);
  auto distanceAt = [&](float t) { return SqDistanceToBox(Vector3::LerpUnclamped(p, q, t), box); };
  float lo = 0, hi = 1;
  for (int i = 0; i < 32; ++i) {
    const float m1 = lo + (hi - lo) / 3, m2 = hi - (hi - lo) / 3;
    if (distanceAt(m1) <= distanceAt(m2)) hi = m2;
    else lo = m1;
  }
  Vector3 nearest = Vector3::LerpUnclamped(p, q, (lo + hi) * 0.5f);
  if (SqDistanceToBox(nearest, box) < 1e-12f) {
    float deepest = InsideDepth(nearest, box);
    for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
      const Vector3 sample = Vector3::LerpUnclamped(p, q, t);
      if (const float d = InsideDepth(sample, box); d > deepest) {
        deepest = d;
        nearest = sample;
      }
    }
  }
  return PointBox(nearest, round.radius, box);
}

ShapeContact BoxBox(const WorldShape& a, const WorldShape& b) {
  const Vector3 d = b.center - a.center;
  ShapeContact c;
  c.depth = INFINITY;
  auto test = [&](Vector3 axis, float bias) {
    const float len = axis.magnitude();
    if (len < 1e-5f) return;
    axis = axis / len;
    float ra = 0, rb = 0;
    for (int i = 0; i < 3; ++i) {
      ra += std::fabs(Vector3::Dot(a.axes[i], axis)) * Half(a, i);
      rb += std::fabs(Vector3::Dot(b.axes[i], axis)) * Half(b, i);
    }
    const float dist = Vector3::Dot(d, axis);
    const float overlap = ra + rb - std::fabs(dist);
    if (overlap * bias < c.depth) {
      c.depth = overlap * bias;
      c.normal = dist < 0 ? -axis : axis;
    }
  };
  for (int i = 0; i < 3; ++i) test(a.axes[i], 1.0f);
  for (int i = 0; i < 3; ++i) test(b.axes[i], 1.0f);
  // Edge axes only win clearly, so that resting boxes push along their faces.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) test(Vector3::Cross(a.axes[i], b.axes[j]), 1.05f);
  c.point = (a.ClosestPoint(b.center) + b.ClosestPoint(a.center)) * 0.5f;
  return c;
}

ShapeContact Flipped(ShapeContact c) {
  c.normal = -c.normal;
  return c;
}

}  // namespace

ShapeContact FindContact(const WorldShape& a, const WorldShape& b) {
  const bool boxA = a.type == ShapeType::Box, boxB = b.type == ShapeType::Box;
  if (boxA && boxB) return BoxBox(a, b);
  if (boxA) return RoundBox(b, a);               // normal from the box a to b
  if (boxB) return Flipped(RoundBox(a, b));      // normal from a to the box b
  return RoundRound(a, b);
}

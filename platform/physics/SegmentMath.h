#pragma once
// Closest points on line segments, for the capsule tests.

#include "platform/math/Vector3.h"

// The point of segment [a, b] nearest to p.
Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p);

// The nearest pair of points of segments [p1, q1] and [p2, q2]: c1 on the
// first, c2 on the second.
void ClosestBetweenSegments(const Vector3& p1, const Vector3& q1, const Vector3& p2, const Vector3& q2,
                            Vector3& c1, Vector3& c2);

#pragma once
// How deep two world shapes overlap, and along which direction they are
// pushed apart fastest.

#include "platform/physics/WorldShape.h"

struct ShapeContact {
  Vector3 normal = Vector3::up;  // unit, pointing from the first shape to the second
  Vector3 point;                 // a point between the two surfaces
  float depth = 0;               // > 0 overlapping; <= 0 apart (by about -depth)
};

// The contact of a and b. Exact for spheres and capsules, and for boxes by the
// separating-axis test; a capsule against a box is found by searching its
// segment, close enough to push the two apart.
ShapeContact FindContact(const WorldShape& a, const WorldShape& b);

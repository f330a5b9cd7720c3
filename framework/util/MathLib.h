#pragma once
// Two direction helpers on the horizontal plane.

#include "platform/math/Vector3.h"

class MathLib {
 public:
  // dir rotated about the vertical axis by −angle degrees.
  static Vector3 GetRotateDirection(Vector3 dir, float angle);
  // The angle in degrees between the directions (0 to 180), negative unless
  // dir1 × dir2 points up (its y above 0).
  static float GetRotateAngle(Vector3 dir1, Vector3 dir2);
};

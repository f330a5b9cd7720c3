/*
 * Turns a direction about the vertical axis and measures the signed angle between two, through the
 * platform's quaternions and vectors.
 */
#include "framework/util/MathLib.h"

#include "platform/math/Quaternion.h"

Vector3 MathLib::GetRotateDirection(Vector3 dir, float angle) {
  return Quaternion::AngleAxis(-angle, Vector3::up) * dir;
}

float MathLib::GetRotateAngle(Vector3 dir1, Vector3 dir2) {
  const float angle = Vector3::Angle(dir1, dir2);
  return Vector3::Cross(dir1, dir2).y > 0 ? angle : -angle;
}

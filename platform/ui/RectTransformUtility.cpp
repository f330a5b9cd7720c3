#include "platform/ui/RectTransformUtility.h"

#include <cmath>

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screenPoint,
                                                              const Camera*, Vector2& localPoint) {
  rect.SyncLayout();
  // The screen point is a line along the view axis (world z); meet it with
  // the rectangle's plane (local z = 0).
  const Vector3 near = rect.InverseTransformPoint({screenPoint.x, screenPoint.y, 0.0f});
  const Vector3 far = rect.InverseTransformPoint({screenPoint.x, screenPoint.y, 1.0f});
  const Vector3 along = far - near;
  if (std::fabs(along.z) < 1e-6f) return false;
  const float t = -near.z / along.z;
  localPoint = {near.x + along.x * t, near.y + along.y * t};
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform& rect, Vector2 screenPoint,
                                                        const Camera* camera) {
  Vector2 local;
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, camera, local) && rect.rect().Contains(local);
}

#pragma once
// RectTransformUtility: conversions between screen points and interface
// rectangles. Screen points are pixels with the origin at the bottom left.
//
// Both bring the rectangle's layout in line first (RectTransform::SyncLayout).
// Every canvas is a screen-space overlay, whose world units are screen
// pixels, so no camera is needed: the camera argument is accepted for callers
// that pass the camera drawing the interface, and is not used.

#include "platform/math/Vector2.h"
#include "platform/ui/RectTransform.h"

class Camera;

class RectTransformUtility {
 public:
  // The point of rect's plane under screenPoint, in rect's local space
  // (relative to its pivot, in canvas units). False, leaving localPoint
  // alone, when the plane is seen edge-on.
  static bool ScreenPointToLocalPointInRectangle(RectTransform& rect, Vector2 screenPoint,
                                                 const Camera* camera, Vector2& localPoint);
  // Whether screenPoint lies on rect (minimum edges included, maximum excluded).
  [[nodiscard]] static bool RectangleContainsScreenPoint(RectTransform& rect, Vector2 screenPoint,
                                                         const Camera* camera = nullptr);
};

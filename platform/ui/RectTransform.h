#pragma once
// RectTransform: the Transform of an interface element, a rectangle placed
// inside its parent's rectangle.
//
// Anchors are points of the parent's rectangle given as fractions of its size
// (0,0 bottom left, 1,1 top right); the element's size is the anchors' span of
// the parent's size plus sizeDelta. The pivot is the point of the element (as
// fractions of its size) that its position refers to and that it turns about.
// anchoredPosition is the pivot's offset from the anchor reference point, the
// anchors' box interpolated by the pivot. Units are canvas units.
//
// anchoredPosition is the placement kept across changes: setting anchors,
// pivot or size, SetParent(parent, false), or a parent that becomes a
// RectTransform keep it, and the local position (the Transform's) follows.
// Setting the local position directly (SetLocalPosition, SetPosition,
// SetParent keeping the world pose, ...) moves the element, and
// anchoredPosition is read back from it. Shape changes re-place at once;
// after a re-parent the local position follows at the next sync: every frame
// before input and before drawing, and before any query of this class or of
// RectTransformUtility.
//
// AddComponent<RectTransform>() replaces the object's plain Transform, keeping
// its pose, parent and children. A plain Transform parent counts as a
// rectangle of size zero.

#include <array>

#include "platform/core/Transform.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"

class GameObject;

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal, Vertical };

  // The object's RectTransform, replacing a plain Transform when it has none.
  static RectTransform& Of(GameObject& gameObject);

  [[nodiscard]] Vector2 anchorMin() const { return anchorMin_; }
  void SetAnchorMin(const Vector2& anchor);
  [[nodiscard]] Vector2 anchorMax() const { return anchorMax_; }
  void SetAnchorMax(const Vector2& anchor);
  [[nodiscard]] Vector2 pivot() const { return pivot_; }
  void SetPivot(const Vector2& pivot);
  [[nodiscard]] Vector2 sizeDelta() const { return sizeDelta_; }
  void SetSizeDelta(const Vector2& sizeDelta);
  [[nodiscard]] Vector2 anchoredPosition() const;
  void SetAnchoredPosition(const Vector2& position);
  // Sets the size on one axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);

  // The rectangle in local space, relative to the pivot.
  [[nodiscard]] Rect rect() const;
  // The anchor reference point in the parent's local space.
  [[nodiscard]] Vector2 AnchorReference() const;
  // World corners: bottom left, top left, top right, bottom right. Under an
  // overlay canvas, world units are screen pixels.
  [[nodiscard]] std::array<Vector3, 4> GetWorldCorners();

 // Brings this element and its ancestors in line (see the class comment).
  void SyncLayout();
  // Brings this element and every element below it in line.
  void SyncLayoutInChildren();

 private:
  // Applies a change of shape while this element and every element below it
  // keep their anchored positions.
  template <class Change>
  void Reshape(Change&& change);
  // Whether the local position was set directly since the last placement.
  [[nodiscard]] bool MovedDirectly() const;
  // Takes a direct move into anchoredPosition.
  void Absorb();
  // Sets the local position from anchoredPosition.
  void Place();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  Vector2 anchoredPosition_;
  // The local x and y as last placed or absorbed.
  Vector2 placedLocal_;
};

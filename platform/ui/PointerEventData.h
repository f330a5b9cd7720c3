#pragma once
// PointerEventData: what the event system knows about one pointer (the mouse
// or one finger), handed to every pointer handler. It lives as long as the
// pointer is tracked, so the object fields are Refs.

#include <vector>

#include "platform/core/Ref.h"
#include "platform/math/Vector2.h"

class GameObject;
class Graphic;

// One interface element under a screen point.
struct RaycastResult {
  Ref<GameObject> gameObject;
  Ref<Graphic> graphic;
  int sortingOrder = 0;  // of its root canvas
  int depth = 0;         // draw index: higher is drawn later, on top
  Vector2 screenPosition;

  [[nodiscard]] bool isValid() const { return static_cast<bool>(gameObject); }
};

class PointerEventData {
 public:
  enum class InputButton { Left, Right, Middle };

  // -1 for the mouse, else the finger id of a touch.
  int pointerId = -1;
  InputButton button = InputButton::Left;
  // Screen pixels, origin bottom left.
  Vector2 position;
  // Movement since the last frame.
  Vector2 delta;
  Vector2 pressPosition;

  RaycastResult pointerCurrentRaycast;
  RaycastResult pointerPressRaycast;
  // The element the pointer is over (the top of the hovered chain).
  Ref<GameObject> pointerEnter;
  // The object that took the press: the pointer-down handler, else the click
  // handler, nearest up the hierarchy from what was hit.
  Ref<GameObject> pointerPress;
  // What was hit when pressed, whether or not it handles anything.
  Ref<GameObject> rawPointerPress;
  // The nearest drag handler up from what was hit when pressed.
  Ref<GameObject> pointerDrag;
  // Every object from pointerEnter up to its root that has been sent enter.
  std::vector<Ref<GameObject>> hovered;

  bool eligibleForClick = false;
  bool dragging = false;
  // A handler may clear it (on pointer down) to start dragging at once.
  bool useDragThreshold = true;

  [[nodiscard]] bool IsPointerMoving() const { return delta.sqrMagnitude() > 0.0f; }
};

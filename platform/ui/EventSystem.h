#pragma once
// EventSystem: turns the pointer into interface events. Once per frame, in
// the Input stage (hook order 10, after Input has applied the frame's
// events), it hit-tests the pointer against the interface and sends, in this
// order: exit and enter as the element under the pointer changes; down on a
// press; up, then click, then end-drag on a release; begin-drag and drag
// while a pressed pointer moves.
//
// Hit tests see every enabled, raycastTarget graphic of an enabled canvas,
// top-most first (the reverse of the draw order). An event goes to the
// nearest object up the hierarchy from the hit element that handles it; a
// click only when the release is over the element that took the press; a drag
// once the press has moved pixelDragThreshold pixels (if the dragged object is
// not the pressed one, the press is released then and gives no click).
//
// The pointer is Input's: the mouse, or the first finger on a touch screen,
// with pointer id -1 and the left button. The system is a runtime service,
// created with the first canvas or by current().

#include <vector>

#include "platform/core/Runtime.h"
#include "platform/math/Vector2.h"
#include "platform/ui/PointerEventData.h"

class EventSystem : public RuntimeService {
 public:
  explicit EventSystem(Runtime& runtime);
  ~EventSystem() override;

  // The running runtime's event system, created when needed; nullptr without a runtime.
  static EventSystem* current();

  int pixelDragThreshold = 10;

  // Every interface element under a screen point, top-most first.
  [[nodiscard]] std::vector<RaycastResult> RaycastAll(Vector2 screenPosition) const;
  void RaycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) const;
  // Whether the pointer was over an interface element at the last update.
  // Any pointer id other than -1 names no pointer and gives false.
  [[nodiscard]] bool IsPointerOverGameObject(int pointerId = -1) const;
  // One pass over the pointer; the frame hook calls it.
  void Process();

 private:
  void UpdateHover(GameObject* over);
  void Press(const Ref<GameObject>& over);
  void Release(const Ref<GameObject>& over);
  void Drag();

  Runtime& runtime_;
  int hook_ = 0;
  bool tracking_ = false;
  PointerEventData pointer_;
  std::vector<RaycastResult> hits_;  // reused each frame
};

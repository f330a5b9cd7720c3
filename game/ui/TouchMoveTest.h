#pragma once
// TouchMoveTest: the path drawing of TouchMove without its limits, for trying
// out formations. No commit lock, no limit by squad size and no obstacle test;
// every point after the first is placed dir on from the last marker, and a
// release always commits, so paths may be drawn any number of times.

#include "game/ui/TouchPath.h"

class TouchMoveTest : public TouchPath {
 public:
  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
};

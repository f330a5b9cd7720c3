/*
 * Builds paths from the shared helpers: ground point, distance test, step, marker.
 */
#include "game/ui/TouchMoveTest.h"

#include "platform/core/ClassRegistry.h"

PLATFORM_COMPONENT(TouchMoveTest, TouchPath)

void TouchMoveTest::OnPointerDown(PointerEventData&) {
  const std::optional<Vector3> P = GroundPoint().point;
  if (!P || !FarFromPos(*P)) return;
  Pos = currPath.empty() ? *P : StepToward(*P);
  Pos.y = 0;
  PlaceMarker();
}

void TouchMoveTest::OnDrag(PointerEventData&) {
  const std::optional<Vector3> P = GroundPoint().point;
  // The press must have placed the first marker, because StepToward reads the last one in
  // currPath.
  if (!P || !FarFromPos(*P) || currPath.empty()) return;
  Pos = StepToward(*P);
  Pos.y = 0;
  PlaceMarker();
}

void TouchMoveTest::OnPointerUp(PointerEventData&) { CommitPath(); }

/*
 * Spins the gear and slides it along its parent's x axis, turning back at either end.
 */
#include "game/props/GearRotate.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void GearRotate::Update() {
  Transform& t = transform();
  t.Rotate(Vector3{0, 0, rotaSpeed}, Space::Self);
  Vector3 local = t.localPosition();
  local.x += goAndback * moveSpeed * Time::deltaTime;
  t.SetLocalPosition(local);
  // The direction is set by the side reached, not flipped: a gear at 4.02 with moveSize 4 may
  // still be outside next frame, and a flip would trap it there.
  if (local.x >= moveSize || local.x <= -moveSize) goAndback = local.x <= -moveSize ? 1.0f : -1.0f;
}

PLATFORM_COMPONENT(GearRotate, Behaviour, FIELD(moveSize), FIELD(moveSpeed), FIELD(rotaSpeed), FIELD(goAndback))

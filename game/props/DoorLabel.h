#pragma once
// DoorLabel: shows a door's effect to the player ("+5", "-3", "x2") in the Text
// on its own object, kept over the door on the screen. The Text belongs to an
// overlay canvas (our interface has no world-space canvas), so each frame the
// label follows the screen projection of a point above the door and hides
// while that point is behind the main camera. The Text should not be a hit
// target, so that it never takes the path drawing's touches.

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

class Door;

class DoorLabel : public Behaviour {
 public:
  Ref<Door> door;
  Vector3 offset{0, 3, 0};  // from the door's position to the label's point, in world units

  // What a door does, in short: "+5", "-3", "x2", "x0.5".
  [[nodiscard]] static std::string Caption(const Door& door);

  void LateUpdate() override;
};

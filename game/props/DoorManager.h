#pragma once
// DoorManager: collects the doors below it before its first frame, so that a
// scene binding can hide them all at once.

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Door;

class DoorManager : public Behaviour {
 public:
  std::vector<Ref<Door>> mDoors;

  // Deactivates the scene object of every collected door.
  void HideAllDoor();

  // Collects the doors on this object and its descendants that are active now.
  void Start() override;
};

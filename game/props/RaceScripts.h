#pragma once
// RaceScripts: freezes the race figure on its object (disables its animation
// controller) once the timing challenge has failed (GameManager::isFall).

#include "platform/core/Behaviour.h"

class RaceScripts : public Behaviour {
 public:
  void Update() override;
};

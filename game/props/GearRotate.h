#pragma once
// GearRotate: a gear that spins about its local z axis (rotaSpeed degrees per
// frame, not per second) while it slides back and forth between -moveSize and
// +moveSize on its local x axis at moveSpeed units per second.

#include "platform/core/Behaviour.h"

class GearRotate : public Behaviour {
 public:
  float moveSize = 4;   // half the slide range
  float moveSpeed = 1;  // units per second
  float rotaSpeed = 1;  // degrees per frame
  float goAndback = 1;  // slide direction, +1 or -1

  void Update() override;
};

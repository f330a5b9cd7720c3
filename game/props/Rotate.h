#pragma once
// Rotate: spins its object about the local y axis, speed degrees per second.

#include "platform/core/Behaviour.h"

class Rotate : public Behaviour {
 public:
  float speed = 1;  // degrees per second

  void Update() override;
};

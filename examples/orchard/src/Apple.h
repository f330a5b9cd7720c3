#pragma once
// Apple: falls from its tree until it reaches the basket's height, where it
// is caught when the basket is under it; either way it goes back to its pool.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Basket;

class Apple : public Behaviour {
 public:
  float fallSpeed = 4;     // units per second
  float catchHeight = 0.5f;
  Ref<Basket> basket;      // set by the orchard when it hands the apple out

  void Update() override;
};

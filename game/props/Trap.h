#pragma once
// Trap: kills the enemies that touch its trigger volume with a blow of 10000
// (an enemy with more hit points survives it, weakened). Warriors and every
// other body pass unharmed. The base of the swinging and spinning traps.

#include "platform/core/Behaviour.h"

class Trap : public Behaviour {
 public:
  static constexpr int kBlow = 10000;

  void OnTriggerEnter(Collider& other) override;
};

#pragma once
// ParticleTimeScale: makes the particle effects directly below its object play
// on real time, so an effect keeps playing while the game is paused.

#include "platform/core/Behaviour.h"

class ParticleTimeScale : public Behaviour {
 public:
  // Gives every direct child that carries a particle system a RealTimeParticle.
  void info();
};

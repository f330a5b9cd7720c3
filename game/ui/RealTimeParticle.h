#pragma once
// RealTimeParticle: keeps the particle system on its object running while
// the game is paused. Whenever the time scale is 0 it advances the system by
// the real time since the last frame itself; otherwise the system runs on game
// time as usual.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class ParticleSystem;

class RealTimeParticle : public Behaviour {
 public:
  Ref<ParticleSystem> _particle;
  float _deltaTime = 0;        // real seconds of the last frame
  float _timeAtLastFrame = 0;  // real time at the last frame

  void Awake() override;
  void OnEnable() override;
  void Update() override;
};

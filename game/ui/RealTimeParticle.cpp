/*
 * Measures real time each frame and steps the particle system with it while the time scale is
 * practically 0.
 */
#include "game/ui/RealTimeParticle.h"

#include <cmath>

#include "platform/core/ClassRegistry.h"
#include "platform/core/Time.h"
#include "platform/particles/ParticleSystem.h"

PLATFORM_COMPONENT(RealTimeParticle, Behaviour)

namespace {

constexpr float kPaused = 0.000001f;

}  // namespace

void RealTimeParticle::Awake() { _particle = GetComponent<ParticleSystem>(); }

// Keeps time spent disabled from being simulated as one large step.
void RealTimeParticle::OnEnable() { _timeAtLastFrame = Time::realtimeSinceStartup; }

void RealTimeParticle::Update() {
  if (!_particle) return;
  _deltaTime = Time::realtimeSinceStartup - _timeAtLastFrame;
  // Updated while unpaused too, so the first paused frame advances by one frame only.
  _timeAtLastFrame = Time::realtimeSinceStartup;
  if (std::abs(Time::timeScale) >= kPaused) return;
  _particle->Simulate(_deltaTime, false, false);
  _particle->Play(false);
}

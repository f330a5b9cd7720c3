/*
 * Adds RealTimeParticle to direct children that have a ParticleSystem; children that already carry
 * one are passed over, so repeated calls add no duplicates.
 */
#include "game/units/ParticleTimeScale.h"

#include "game/ui/RealTimeParticle.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"

void ParticleTimeScale::info() {
  for (Transform* child : transform().children()) {
    GameObject& go = child->gameObject();
    if (go.GetComponent<ParticleSystem>() && !go.GetComponent<RealTimeParticle>())
      go.AddComponent<RealTimeParticle>();
  }
}

PLATFORM_COMPONENT(ParticleTimeScale, Behaviour)

#include "game/units/ParticleTimeScale.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/particles/ParticleSystem.h"

void ParticleTimeScale::info() {
  // RealTimeParticle belongs to the interface widgets; it is added by its
  // registered name so this layer does not depend on them. Where it is not
  // built in, the particle system's own real-time switch does the same.
  const ClassInfo* realTime = ClassRegistry::Find("RealTimeParticle");
  for (Transform* child : transform().children()) {
    GameObject& go = child->gameObject();
    ParticleSystem* particles = go.GetComponent<ParticleSystem>();
    if (!particles) continue;
    if (realTime && realTime->addComponent) realTime->addComponent(go);
    else particles->useUnscaledTime = true;
  }
}

PLATFORM_COMPONENT(ParticleTimeScale, Behaviour)

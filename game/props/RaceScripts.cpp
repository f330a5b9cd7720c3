/*
 * Polls the failure flag every frame and, while it is set, disables the Animator if there is one.
 */
#include "game/props/RaceScripts.h"

#include "game/battle/GameManager.h"
#include "platform/animation/Animator.h"
#include "platform/core/ClassRegistry.h"

void RaceScripts::Update() {
  if (!GameManager::isFall) return;
  if (Animator* animator = GetComponent<Animator>()) animator->SetEnabled(false);
}

PLATFORM_COMPONENT(RaceScripts, Behaviour)

/*
 * Walks a test dummy toward BastionTarget through Enemy::MarchStep, and does nothing in frames
 * where no target is set.
 */
#include "game/units/EnemyTest.h"

#include "game/units/Enemy.h"
#include "platform/animation/Animator.h"
#include "platform/core/ClassRegistry.h"

void EnemyTest::Update() {
  if (BastionTarget) Enemy::MarchStep(transform(), BastionTarget->transform(), speed, StopDir, AnimCtrl.Get());
}

PLATFORM_COMPONENT(EnemyTest, Behaviour, FIELD(BastionTarget), FIELD(speed), FIELD(StopDir), FIELD(AnimCtrl))

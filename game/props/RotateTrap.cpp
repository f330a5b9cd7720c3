/*
 * Swings the trap through an endless chain of tweens, in which the completion of each one starts
 * the next in the other direction. Update holds the position while the tweens change only the
 * rotation.
 */
#include "game/props/RotateTrap.h"

#include "platform/console/Console.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"
#include "platform/tween/Tween.h"

namespace Game {

void RotateTrap::Start() {
  mOriPos = transform().position();
  mCurrentRotateAngle = mRoateAngle;
  transform().SetLocalEulerAngles(mRotateAxis * -mRoateAngle);
  RotateLeftToRight();
}

void RotateTrap::RotateLeftToRight() { Swing(-mRoateAngle, &RotateTrap::RotateRightToLeft); }

void RotateTrap::RotateRightToLeft() { Swing(mRoateAngle, &RotateTrap::RotateLeftToRight); }

// With mRoateAngle 45 the trap starts at -45 and tweens to 45; completion stores -45 and runs
// RotateRightToLeft, which tweens back and stores 45.
void RotateTrap::Swing(float nextAngle, void (RotateTrap::*next)()) {
  // The callback checks a Ref, so a completion after the trap is destroyed ends the chain.
  const Ref<RotateTrap> self(this);
  Tween::LocalRotate(transform(), mRotateAxis * mCurrentRotateAngle, mRotateDuration).OnComplete([self, nextAngle, next] {
    if (!self) return;
    self->mCurrentRotateAngle = nextAngle;
    (self.Get()->*next)();
  });
}

void RotateTrap::Update() { transform().SetPosition(mOriPos); }

void RotateTrap::OnCollisionEnter(Collision& collision) { Console::Error(collision.gameObject().name()); }

}  // namespace Game

PLATFORM_CLASS(Game::RotateTrap, "Game.RotateTrap", Trap, FIELD(mRotateAxis), FIELD(mOriPos), FIELD(mRoateAngle),
               FIELD(mRotateDuration), FIELD(mCurrentRotateAngle))

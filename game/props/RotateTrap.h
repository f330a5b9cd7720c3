#pragma once
// Game::RotateTrap: a pendulum trap. From its first frame it swings for ever
// between -mRoateAngle and +mRoateAngle degrees about mRotateAxis (a direction
// in local Euler-angle space), mRotateDuration seconds per swing, each swing a
// local-rotation tween. Its position is pinned every frame so that collisions
// cannot push it away.

#include "game/props/Trap.h"
#include "platform/math/Vector3.h"

namespace Game {

class RotateTrap : public Trap {
 public:
  Vector3 mRotateAxis;
  Vector3 mOriPos;         // taken at start
  float mRoateAngle = 0;   // swing amplitude, degrees
  float mRotateDuration = 2;
  float mCurrentRotateAngle = 0;  // signed end angle of the swing in progress

  // One swing toward mRotateAxis x mCurrentRotateAngle; at its end the angle
  // flips to -mRoateAngle and the swing back starts.
  void RotateLeftToRight();
  // The same swing; at its end the angle flips to +mRoateAngle.
  void RotateRightToLeft();

  void Start() override;
  void Update() override;
  void OnCollisionEnter(Collision& collision) override;

 private:
  // Tweens to mRotateAxis x mCurrentRotateAngle, then sets the angle to
  // nextAngle and runs next.
  void Swing(float nextAngle, void (RotateTrap::*next)());
};

}  // namespace Game

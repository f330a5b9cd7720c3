/*
 * Moves its object between a stored origin pose and a battle position. mLerp gates the work done
 * per frame: StartBattle sets it, and ResetCamera or the end of the duration clears it.
 */
#include "game/ui/CameraFollow.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"

PLATFORM_COMPONENT(CameraFollow, Behaviour, FIELD(mOriginPos), FIELD(mOriginRotation), FIELD(mBattlePos),
                   FIELD(mTime), FIELD(mDuration), FIELD(mLerp))

void CameraFollow::ResetCamera() {
  mLerp = false;
  transform().SetPosition(mOriginPos);
  transform().SetRotation(Quaternion::Euler(mOriginRotation));
}

void CameraFollow::StartBattle() {
  mTime = 0;
  mLerp = true;
}

void CameraFollow::Update() {
  if (!mLerp) return;
  mTime += Time::deltaTime;
  // A zero duration arrives at once; dividing would give NaN while time stands still.
  const float factor = mDuration > 0 ? mTime / mDuration : 1.0f;
  // The factor applies to the distance still left: with mDuration 2, the frame at 0.5 s covers a
  // quarter of it.
  transform().SetPosition(Vector3::Lerp(transform().position(), mBattlePos, factor));
  if (mTime > mDuration) mLerp = false;
}

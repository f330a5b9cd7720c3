/*
 * Moves a bag along a two-part arc driven by the time since StartMove, then parents it to its
 * target. Update does nothing until StartMove has set the flight's state.
 */
#include "game/props/SandBag.h"

#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

PLATFORM_COMPONENT(SandBag, Behaviour, FIELD(mStartMove), FIELD(mTarget), FIELD(mHeight), FIELD(mCountTime),
                   FIELD(mOriginPos), FIELD(mMiddlePos), FIELD(mHasNotSetMiddle))

void SandBag::StartMove(GameObject& target, float height) {
  transform().SetParent(nullptr, true);
  mTarget = &target;
  mCountTime = 0;
  mHeight = height;
  mStartMove = true;
  mOriginPos = transform().position();
  mHasNotSetMiddle = true;
}

// A target destroyed in flight ends the flight where the bag is.
void SandBag::Update() {
  if (!mStartMove) return;
  GameObject* target = mTarget.Get();
  if (!target) {
    mStartMove = false;
    return;
  }
  Transform& to = target->transform();
  mCountTime += Time::deltaTime;
  const float t = mCountTime;
  const Vector3 landing = to.position() + Vector3::up * mHeight;
  if (t < kRiseTime) {
    // With start and target both at height 0 the apex is at 3.5; it shifts as the target moves.
    const Vector3 apex = (to.position() + mOriginPos) / 2 + Vector3::up * kApexHeight;
    transform().SetPosition(Vector3::LerpUnclamped(mOriginPos, apex, easeInQuad(t / kRiseTime)));
  } else if (t < kRiseTime + kFallTime) {
    // The descent begins where the bag really is, since the last rising frame usually falls short
    // of the apex: at 0.48 s it has covered 0.96 squared, about 92%. Starting from the apex would
    // make it jump.
    if (mHasNotSetMiddle) {
      mMiddlePos = transform().position();
      mHasNotSetMiddle = false;
    }
    // Halfway through the fall, at 0.85 s, the bag has covered 1 - 0.125 = 87.5% of the way.
    transform().SetPosition(Vector3::LerpUnclamped(mMiddlePos, landing, easeOutCubic((t - kRiseTime) / kFallTime)));
  } else {
    transform().SetPosition(landing);
    mStartMove = false;
  }
  transform().SetRotation(to.rotation());
  // Parenting comes after the final position and rotation are set, because it keeps the world
  // placement of that moment.
  if (!mStartMove) Land(to);
}

void SandBag::Land(Transform& target) { transform().SetParent(&target, true); }

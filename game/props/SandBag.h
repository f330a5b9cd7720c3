#pragma once
// SandBag: a bag that flies in an arc onto a target object and sticks to it.
//
// StartMove(target, height) detaches the bag and starts a flight of 1.2 s of
// game time: 0.5 s up (ease-in) toward a point 3.5 units above the midpoint of
// the start and the target, then 0.7 s down (ease-out) onto the target's
// position plus height. The target is read afresh every frame, so the bag
// follows a moving target, and the bag is turned like the target throughout.
// On landing it becomes the target's child, keeping its world placement. A
// frame step that jumps past the end lands the bag at once.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector3.h"

class SandBag : public Behaviour {
 public:
  static inline float mBagHeightOffset = 0.12f;  // height of one layer of bags in a groove

  bool mStartMove = false;
  Ref<GameObject> mTarget;
  float mHeight = 0;      // above the target's position where the bag lands
  float mCountTime = 0;   // seconds since the flight started
  Vector3 mOriginPos;     // where the flight started
  Vector3 mMiddlePos;     // where the descent started
  bool mHasNotSetMiddle = false;

  // Starts a flight to target, landing height above it; a new flight replaces a running one.
  void StartMove(GameObject& target, float height);

  void Update() override;

 private:
  static constexpr float kRiseTime = 0.5f;
  static constexpr float kFallTime = 0.7f;
  static constexpr float kApexHeight = 3.5f;

  static float easeInQuad(float x) { return x * x; }
  static float easeOutQuad(float x) { return 1 - (1 - x) * (1 - x); }
  static float easeOutCubic(float x) { return 1 - (1 - x) * (1 - x) * (1 - x); }

  void Land(Transform& target);
};

#pragma once
// CameraFollow: the battle camera's two poses. ResetCamera puts the camera in
// the origin pose (where the player draws the path); StartBattle starts the
// glide toward the battle position, which eases out because each frame starts
// from where the camera is. The rotation stays that of the origin pose.

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

class CameraFollow : public Behaviour {
 public:
  Vector3 mOriginPos;
  Vector3 mOriginRotation;  // Euler degrees
  Vector3 mBattlePos{0, 59.08f, -32.89f};
  float mTime = 0;  // seconds since the glide (re)started
  float mDuration = 0;
  bool mLerp = false;  // the glide is running

  // Origin pose, glide stopped.
  void ResetCamera();
  // Starts the glide, or restarts its clock while it runs.
  void StartBattle();

  void Update() override;
};

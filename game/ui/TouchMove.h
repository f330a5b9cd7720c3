#pragma once
// TouchMove: the player draws the squad's path with one finger on the ground.
// Accepted points along the drag become markers `dir` apart, never more than
// the squad has warriors and never within 0.3 of an obstacle; lifting the
// finger commits the path to the squad and locks the input (HasSet) until the
// squad manager has built the next squad. It sits on the input surface, the
// interface element that receives the play area's pointer events.
//
// A point that cannot be placed while the player draws says why at the
// finger, in the optional label mReason (off the field, not on open ground,
// blocked by an obstacle); the label goes away once a marker is placed, the
// finger is lifted, or kReasonSeconds have passed.

#include "game/ui/TouchPath.h"

class Text;

class TouchMove : public TouchPath {
 public:
  bool HasSet = false;  // commit lock, cleared by the squad manager
  Ref<Text> mReason;    // why the last point was refused, shown at the finger

  static constexpr const char* kOffField = "Off the field";
  static constexpr const char* kNotGround = "Draw on open ground";
  static constexpr const char* kBlocked = "Blocked by an obstacle";
  static constexpr float kReasonSeconds = 1.2f;

  static constexpr int kObstacleMask = 1 << 8;
  static constexpr float kObstacleClearance = 0.3f;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void LateUpdate() override;

 private:
  // The acceptance test shared by pointer down and drag; a refusal the player
  // can act on is told at the finger.
  [[nodiscard]] std::optional<Vector3> AcceptedPoint();
  void Tell(const char* reason);
  void Untell();
  float reasonUntil_ = 0;  // unscaled time the reason label hides
  [[nodiscard]] static bool NearObstacle(const Vector3& point);
};

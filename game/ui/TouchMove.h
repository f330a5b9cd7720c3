#pragma once
// TouchMove: the player draws the squad's path with one finger on the ground.
// Accepted points along the drag become markers `dir` apart, never more than
// the squad has warriors and never within 0.3 of an obstacle; lifting the
// finger commits the path to the squad and locks the input (HasSet) until the
// squad manager has built the next squad. It sits on the input surface, the
// interface element that receives the play area's pointer events.

#include "game/ui/TouchPath.h"

class TouchMove : public TouchPath {
 public:
  bool HasSet = false;  // commit lock, cleared by the squad manager

  static constexpr int kObstacleMask = 1 << 8;
  static constexpr float kObstacleClearance = 0.3f;

  void OnPointerDown(PointerEventData& eventData) override;
  void OnDrag(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;

 private:
  // The acceptance test shared by pointer down and drag.
  [[nodiscard]] std::optional<Vector3> AcceptedPoint() const;
  [[nodiscard]] static bool NearObstacle(const Vector3& point);
};

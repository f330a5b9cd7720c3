#pragma once
// weapon: a ranged warrior's projectile. It flies in an arc to its target,
// climbing at 42 degrees while far and flattening out as it closes in, and on
// arrival calls ArriveAction once. A projectile whose target vanishes in
// flight is removed at once and deals nothing.

#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

class Routine;

class weapon : public Behaviour {
 public:
  Ref<GameObject> target_trans;
  float speed = 10;
  float min_distance = 0.5f;  // arrival distance
  float distanceToTarget = 0;  // at launch
  bool move_flag = true;       // flying
  Ref<GameObject> m_trans;
  std::function<void()> ArriveAction;

  // Launches at target; action runs on arrival.
  void m_Start(GameObject& target, std::function<void()> action);

 private:
  Routine Parabola();
};

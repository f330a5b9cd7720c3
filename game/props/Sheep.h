#pragma once
// Sheep: walks to its target (traget) at moveSpeed; within 0.3 units of it the
// sheep is eaten: EatSheep is set, the sheep's object destroyed and a counted.
// A tap flicks it toward the target with an impulse on its rigid body rg.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Rigidbody;

class Sheep : public Behaviour {
 public:
  static constexpr float kEatDistance = 0.3f;

  Ref<GameObject> traget;  // where the sheep walks
  float moveSpeed = 0;     // units per second
  float PToP = 0;          // distance left to traget
  Ref<Rigidbody> rg;

  static inline bool EatSheep = false;
  static inline int a = 0;  // sheep that reached their target, over the whole run

  void Update() override;
  void OnMouseDown() override;
};

#pragma once
// EnemyTest: a marching dummy for test scenes, not a combat unit. Each frame it
// takes the enemy's marching step toward BastionTarget; it has no hit points
// and never attacks.

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

class Animator;

class EnemyTest : public Behaviour {
 public:
  Ref<GameObject> BastionTarget;
  float speed = 1;
  float StopDir = 1;
  Ref<Animator> AnimCtrl;

  void Update() override;
};

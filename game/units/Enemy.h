#pragma once
// Enemy: one enemy of a wave. It waits in its ring until the squad has arrived
// (mStart), then marches straight on the bastion, stops within its range and
// hits it every AtkTime seconds. It never fights warriors. The enemy manager
// steps it; at 0 hit points it dies and books its kill.

#include "game/battle/GameProfile.h"
#include "game/units/Damage.h"
#include "platform/math/Rect.h"

class Animator;
class Rigidbody;
class Routine;

class Enemy : public Damage {
 public:
  Ref<GameObject> BastionTarget;  // what it marches on and attacks
  Ref<Animator> AnimCtrl;
  GameProfile::NpcData EnemyData;
  GameProfile::NpcData EnemyData2;  // used when EnemyData.Hp is 0
  float StopDir = 0;  // stopping distance; AttackDir after Info
  bool mTriggerDoor = false;  // passed a gate, or made by one
  float speed = 5;
  float attackTime = 4;  // attack timer; half of AtkTime after Info
  Rect screenRect;
  Ref<Rigidbody> mRigibody;

  static inline bool mStart = false;  // enemies march only while set
  static inline bool isGo = false;    // an enemy has taken a marching step (or A was pressed)

  void Info() override;
  void Damege_atk(GameObject* attacker, int damage) override;
  // One frame: face the bastion, march and hit it once the squad is in place.
  void M_Update();
  // The same with the frame's press of A already read (the manager reads it
  // once for all its enemies).
  void M_Update(bool goPressed);
  // One marching step toward the bastion's point at the enemy's own height.
  // True when it moved.
  bool Move();
  // The blow that lands shortly after the attack animation starts.
  void Plyerdamage();

  void Start() override;
  // Collisions never push an enemy along.
  void LateUpdate() override;

  // The marching step shared with EnemyTest: toward target at self's height,
  // stopping within stopDir. True when it moved.
  static bool MarchStep(Transform& self, const Transform& target, float speed, float stopDir, Animator* animator);

 private:
  Routine DelayedBlow();
  void ClearTipWhenSeen();
};

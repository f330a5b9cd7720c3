#pragma once
// PlayerBase: what a squad warrior (Player) and its test variant (PlayerTest)
// share: the tuning, the walking target, and the per-frame step that walks and
// fights. The squad manager steps warriors; they have no Update of their own.
// The kinds differ in their walking step and in what death does.

#include "game/battle/GameProfile.h"
#include "game/units/Damage.h"
#include "platform/math/Vector3.h"

class Animator;

class PlayerBase : public Damage {
 public:
  Ref<Animator> playerAnimCtrl;  // found on the warrior's object by Info
  Ref<GameObject> NavigationPos;  // walking target, set by the squad manager
  float speed = 7;
  float MoveDir = 0;  // arrival radius around NavigationPos
  float Movetime = 2;
  float time = 0;  // seconds since the last attack, game time
  Vector3 NavPos;
  GameProfile::NpcData Warrior;
  Ref<GameObject> weaponTemplate;  // the projectile; none for melee
  Vector3 rotate;  // local Euler angles after the squad was formed
  bool IsUpdate = true;
  bool IsLongWeapon = false;  // "Attack" when true, "AttackSlash" otherwise

  void Info() override;
  void Damege_atk(GameObject* attacker, int damage) override;
  // One frame: attack timer, walking step, then a blow at a target within range.
  void M_Update();
  // One walking step toward NavigationPos.
  virtual void Move() = 0;
  // Throws a projectile at Target; on arrival it strikes whatever Target is then.
  void WeaponAttack();
  void StopMove();

 protected:
  // Sets "IsRun" when there is an animator.
  void SetRunning(bool running);
  // Called once when NavigationPos was set and has been destroyed since.
  virtual void OnNavigationLost() { StopMove(); }
  // Death handling of the kind once hit points reach 0.
  virtual void OnKilled() = 0;

 private:
  void Strike(Damage& victim);
};

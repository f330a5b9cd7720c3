#pragma once
// Damage: the base of every unit with hit points (the bastion, warriors,
// enemies). It holds the hit points, the attack range, the current target and
// the unit's health bar, implements target choice and death, and leaves
// set-up (Info) and taking damage (Damege_atk) to each kind.

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"

class Health;

class Damage : public Behaviour {
 public:
  float Hp = 0;      // full hit points
  float CurrHp = 0;  // 0 means dead: further damage is ignored
  float AttackDir = 0;  // attack range, and the range within which a target is taken
  Ref<GameObject> Target;
  Ref<Health> health;          // the bar handed out by the health-bar manager
  Ref<Damage> targetDamage;    // of Target; kept when Target is dropped
  Ref<GameObject> HpUIRoot;    // the direct child "Hp" the bar follows

  // Set-up of hit points, range and health bar; on creation and reset.
  virtual void Info() = 0;
  // Takes damage points; attacker is the striking unit's object, or none.
  virtual void Damege_atk(GameObject* attacker, int damage) = 0;

  // HpUIRoot = the direct child named "Hp", or none.
  void info();
  // Fraction of hit points left.
  [[nodiscard]] float GetHp() const { return CurrHp / Hp; }
  // Keeps a living target; else takes target when within AttackDir.
  void SetTarget(GameObject& target);
  // Target is set, exists and has hit points left.
  [[nodiscard]] bool HasLivingTarget() const {
    const Damage* aimed = targetDamage.Get();
    return Target && aimed && aimed->CurrHp > 0;
  }
  // Drops a target more than three ranges away.
  void Checktarget() { Checktarget(transform().position()); }
  // The same from a known own position.
  void Checktarget(const Vector3& ownPosition);
  // Target = target, and targetDamage its Damage component.
  void Take(GameObject& target);
  // Returns the bar, deactivates the unit and destroys it 2 s later. Lists are
  // the callers' business.
  void Dead();

 protected:
  // The damage rule every kind follows: ignored when already dead, else
  // CurrHp -= damage clamped to 0..Hp. True when this hit brought it to 0.
  bool TakeDamage(int damage);
};

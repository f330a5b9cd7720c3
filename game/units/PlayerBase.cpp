/*
 * Runs the fight of a squad warrior from setup to blow. M_Update advances the timer, lets the
 * subclass walk through Move, then checks range, the target's hit points and the timer before
 * Strike. Strike hits at once without a weapon template; otherwise WeaponAttack launches a
 * projectile whose callback deals the damage.
 */
#include "game/units/PlayerBase.h"

#include "game/battle/PlayerManager.h"
#include "game/units/UIHpManager.h"
#include "game/units/weapon.h"
#include "platform/animation/Animator.h"
#include "platform/console/Console.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Time.h"

void PlayerBase::Info() {
  IsUpdate = true;
  playerAnimCtrl = GetComponent<Animator>();
  AttackDir = Warrior.AttackDir;
  // Hit points are set before a bar is requested, because SetHpObj already reads them for the
  // first fill.
  Hp = CurrHp = static_cast<float>(Warrior.Hp);
  if (PlayerManager* director = PlayerManager::_Instantiate.Get(); director && director->UIHpManager)
    director->UIHpManager->SetHpObj(*this, NpcType::player);
  info();
}

void PlayerBase::Damege_atk(GameObject* attacker, int damage) {
  (void)attacker;
  if (TakeDamage(damage)) OnKilled();
}

void PlayerBase::M_Update() {
  if (!IsUpdate) return;
  time += Time::deltaTime;
  if (NavigationPos) {
    Move();
  } else if (NavigationPos.Key() != 0) {
    NavigationPos.Reset();
    OnNavigationLost();
  }
  GameObject* target = Target.Get();
  if (!target) return;
  const Vector3 own = transform().position();
  const Vector3 at = target->transform().position();
  if (Vector3::Distance(at, own) > Warrior.AttackDir) return;
  if (!targetDamage || !(targetDamage->CurrHp > 0)) return;
  // Aiming at the warrior's own height keeps it upright when the target stands higher or lower.
  transform().LookAt(Vector3{at.x, own.y, at.z});
  // The timer also runs while walking or out of range, so a warrior that has waited longer than
  // AtkTime strikes as soon as it is in range.
  if (!(time > Warrior.AtkTime)) return;
  Damage* victim = target->GetComponent<Damage>();
  if (!victim || !(victim->CurrHp > 0)) return;
  Strike(*victim);
}

void PlayerBase::Strike(Damage& victim) {
  if (!weaponTemplate) victim.Damege_atk(&gameObject(), Warrior.Atk);
  else WeaponAttack();
  time = 0;
  if (playerAnimCtrl) playerAnimCtrl->SetTrigger(IsLongWeapon ? "Attack" : "AttackSlash");
}

void PlayerBase::WeaponAttack() {
  if (!weaponTemplate || !Target) return;
  GameObject& clone = Instantiate(*weaponTemplate);
  const Vector3 own = transform().position();
  clone.transform().SetPosition({own.x, 1.96f, own.z});
  clone.transform().SetLocalEulerAngles({-42, 0, 0});
  weapon* projectile = clone.GetComponent<weapon>();
  if (!projectile) {
    Console::Error("projectile template " + weaponTemplate->name() + " has no weapon component");
    Object::Destroy(clone);
    return;
  }
  // The callback holds a Ref rather than a bare pointer, since the warrior may be destroyed while
  // the projectile flies; the blow is then dropped.
  Ref<PlayerBase> self = this;
  projectile->m_Start(*Target, [self] {
    if (!self || !self->Target) return;
    if (Damage* victim = self->Target->GetComponent<Damage>())
      victim->Damege_atk(&self->gameObject(), self->Warrior.Atk);
  });
}

void PlayerBase::StopMove() { SetRunning(false); }

void PlayerBase::SetRunning(bool running) {
  if (playerAnimCtrl) playerAnimCtrl->SetBool("IsRun", running);
}

PLATFORM_CLASS(PlayerBase, "PlayerBase", Damage, FIELD(playerAnimCtrl), FIELD(NavigationPos), FIELD(speed),
               FIELD(MoveDir), FIELD(Movetime), FIELD(time), FIELD(NavPos), FIELD(Warrior), FIELD(weaponTemplate),
               FIELD(rotate), FIELD(IsUpdate), FIELD(IsLongWeapon))

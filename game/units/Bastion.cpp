/*
 * Ties the hit-point rule of Damage to the level's outcome: the hit that empties the bastion loses
 * the level.
 */
#include "game/units/Bastion.h"

#include "game/battle/PlayerManager.h"
#include "game/units/Health.h"
#include "game/units/UIHpManager.h"
#include "platform/core/ClassRegistry.h"

void Bastion::Start() { info(); }

void Bastion::Info() {
  PlayerManager& director = *PlayerManager::_Instantiate;
  Hp = CurrHp = director.GetBastionHp();
  if (director.UIHpManager) director.UIHpManager->SetHpObj(*this, NpcType::player);
}

void Bastion::Damege_atk(GameObject* attacker, int damage) {
  (void)attacker;
  // False for hits on a bastion already at 0, so the loss is reported once until Info refills it.
  if (!TakeDamage(damage)) return;
  PlayerManager& director = *PlayerManager::_Instantiate;
  director.GameOver(false);
  if (director.UIHpManager) director.UIHpManager->recycle(health.Get());
}

PLATFORM_COMPONENT(Bastion, Damage)

/*
 * Filters contacts by tag, then finds the Enemy and deals it one blow per trigger entry.
 */
#include "game/props/Trap.h"

#include "game/ui/GameSound.h"
#include "game/units/Enemy.h"
#include "platform/console/Console.h"
#include "platform/core/ClassRegistry.h"
#include "platform/physics/Collider.h"

void Trap::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("Enemy")) return;
  // The collider may sit on a child of the object that carries the Enemy.
  Enemy* enemy = other.GetComponentInParent<Enemy>();
  if (!enemy) {
    Console::Error("trap " + name() + ": \"" + other.name() + "\" is tagged Enemy but has no Enemy component");
    return;
  }
  GameSound::TrapHit(enemy->transform().position());
  enemy->Damege_atk(&gameObject(), kBlow);
}

PLATFORM_COMPONENT(Trap, Behaviour)

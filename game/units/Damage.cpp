/*
 * Holds the targeting, hit-point and death steps the unit kinds share; a kind's Damege_atk calls
 * TakeDamage and acts on its result.
 */
#include "game/units/Damage.h"

#include <algorithm>

#include "game/battle/PlayerManager.h"
#include "game/units/Health.h"
#include "game/units/UIHpManager.h"
#include "platform/core/ClassRegistry.h"

void Damage::info() {
  Transform* child = nullptr;
  for (Transform* candidate : transform().children())
    if (candidate->gameObject().name() == "Hp") {
      child = candidate;
      break;
    }
  HpUIRoot = child ? &child->gameObject() : nullptr;
}

void Damage::SetTarget(GameObject& target) {
  if (HasLivingTarget()) return;
  const Vector3 own = transform().position();
  if (Vector3::Distance(target.transform().position(), own) <= AttackDir) Take(target);
  // Also tests an old target that was not replaced: with AttackDir 2, a dead one is dropped only
  // beyond 6 units.
  Checktarget(own);
}

void Damage::Take(GameObject& target) {
  // Both fields change together because HasLivingTarget reads them as a pair.
  Target = target;
  targetDamage = target.GetComponent<Damage>();
}

void Damage::Checktarget(const Vector3& ownPosition) {
  if (Target && Vector3::Distance(Target->transform().position(), ownPosition) > 3 * AttackDir) Target = nullptr;
}

void Damage::Dead() {
  if (PlayerManager* director = PlayerManager::_Instantiate.Get(); director && director->UIHpManager)
    director->UIHpManager->recycle(health.Get());
  // Takes the unit out of play at once, while its object remains for the callers still using it.
  gameObject().SetActive(false);
  Object::Destroy(gameObject(), 2.0f);
}

bool Damage::TakeDamage(int damage) {
  if (!(CurrHp > 0)) return false;
  // The clamp returns exactly 0 on overkill, such as 30 - 10000, so the equality test below is
  // reliable.
  CurrHp = std::clamp(CurrHp - static_cast<float>(damage), 0.0f, Hp);
  return CurrHp == 0;
}

PLATFORM_COMPONENT(Damage, Behaviour, FIELD(Hp), FIELD(CurrHp), FIELD(AttackDir), FIELD(Target), FIELD(health),
                   FIELD(targetDamage), FIELD(HpUIRoot))

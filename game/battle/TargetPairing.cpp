#include "game/battle/TargetPairing.h"

#include "game/units/Enemy.h"
#include "game/units/Player.h"

template <class Unit>
void TargetPairing::Collect(const std::vector<Ref<Unit>>& units, std::vector<Entry>& out) {
  out.clear();
  for (std::size_t i = units.size(); i-- > 0;)
    if (Unit* unit = units[i].Get())
      out.push_back({unit, &unit->gameObject(), unit->transform().position(), unit->AttackDir, unit->HasLivingTarget()});
}

void TargetPairing::Offer(Entry& unit, const Entry& candidate, float d) {
  if (d > unit.range) return;
  unit.unit->Take(*candidate.object);
  unit.locked = unit.unit->HasLivingTarget();
}

void TargetPairing::Pair(const std::vector<Ref<Enemy>>& enemies, const std::vector<Ref<Player>>& players) {
  Collect(enemies, enemies_);
  Collect(players, warriors_);
  if (enemies_.empty() || warriors_.empty()) return;
  // A target taken in range is never dropped, so dropping a dead target gone
  // too far before the range tests leaves what SetTarget's own order leaves.
  for (std::vector<Entry>* side : {&enemies_, &warriors_})
    for (Entry& e : *side)
      if (!e.locked) e.unit->Checktarget(e.position);
  for (Entry& enemy : enemies_)
    for (Entry& warrior : warriors_) {
      if (enemy.locked && warrior.locked) continue;
      const float d = Vector3::Distance(enemy.position, warrior.position);
      if (!enemy.locked) Offer(enemy, warrior, d);
      if (!warrior.locked) Offer(warrior, enemy, d);
    }
}

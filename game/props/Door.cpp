#include "game/props/Door.h"

#include <cmath>
#include <limits>

#include "game/battle/PlayerManager.h"
#include "game/units/Enemy.h"
#include "game/ui/GameSound.h"
#include "game/units/EnemyManager.h"
#include "platform/console/Console.h"
#include "platform/core/ClassRegistry.h"
#include "platform/physics/Collider.h"

namespace {

int LiveEnemies(const EnemyManager& manager) {
  int live = 0;
  for (const Ref<Enemy>& enemy : manager.enemies)
    if (enemy) ++live;
  return live;
}

// floor(value) as an int, saturated to the int range (NaN gives 0), so that a
// wild count in the content cannot overflow the conversion.
int FloorCount(float value) {
  const float floored = std::floor(value);
  if (std::isnan(floored)) return 0;
  // INT_MAX is not a float; 2^31 is the first float above the range.
  if (floored >= 2147483648.0f) return std::numeric_limits<int>::max();
  if (floored <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(floored);
}

}  // namespace

void Door::OnTriggerEnter(Collider& other) {
  if (!other.CompareTag("Enemy")) return;
  Enemy* entering = other.GetComponentInParent<Enemy>();
  if (!entering) {
    Console::Error("door " + name() + ": \"" + other.name() + "\" is tagged Enemy but has no Enemy component");
    return;
  }
  if (entering->mTriggerDoor) return;
  // The effect may kill the entering enemy and open the next wave; its object
  // lives on (deactivated) until its delayed destroy, but hold it by handle.
  const Ref<Enemy> crossing(entering);
  Apply(entering->transform().position());
  GameSound::GateCrossed();
  if (crossing) crossing->mTriggerDoor = true;
}

void Door::Apply(const Vector3& point) const {
  PlayerManager* director = PlayerManager::_Instantiate.Get();
  if (!director || !director->EnemyManager_ || !director->levelData()) return;
  EnemyManager& manager = *director->EnemyManager_;
  const MyEnemy::EnemyType kind = director->levelData()->EnemyType;
  const std::size_t listed = manager.enemies.size();
  const int kills = manager.killCount;
  ApplyTo(manager, point, kind);
  enemiesAdded += static_cast<int>(manager.enemies.size() > listed ? manager.enemies.size() - listed : 0);
  enemiesRemoved += manager.killCount - kills;
}

void Door::ApplyTo(EnemyManager& manager, const Vector3& point, MyEnemy::EnemyType kind) const {
  switch (mDoorType) {
    case DoorType::Add:
      manager.CreateEnemy(FloorCount(mCount), point, kind);
      break;
    case DoorType::Decrease:
      manager.DecreaseEnemy(FloorCount(mCount), point);
      break;
    case DoorType::Multiple: {
      // Single precision on purpose: the counts follow the float products.
      const float live = static_cast<float>(LiveEnemies(manager));
      const float scaled = mCount * live;
      if (mCount > 1)
        manager.CreateEnemy(FloorCount(scaled - live), point, kind);
      else
        manager.DecreaseEnemy(FloorCount(live - scaled), point);
      break;
    }
  }
}

PLATFORM_COMPONENT(Door, Behaviour, FIELD(mDoorType), FIELD(mCount))

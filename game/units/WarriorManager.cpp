/*
 * Builds, steps, heals and clears the player's squad. CreationWarrior with a count retires the old
 * squad at once and starts a routine that adds warriors one by one, then places them in a ring
 * around the bastion. The overload with a kind adds reinforcements to the present squad
 * immediately. Warriors leave through Remove when killed, which can end the game, or through
 * RecycleAllWArrior, which cannot.
 */
#include "game/units/WarriorManager.h"

#include <algorithm>
#include <string>

#include "game/battle/CoroutineManager.h"
#include "game/battle/PlayerManager.h"
#include "game/ui/TouchMove.h"
#include "game/units/ParticleTimeScale.h"
#include "game/units/Player.h"
#include "game/units/Health.h"
#include "game/units/UIHpManager.h"
#include "platform/console/Console.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Routine.h"
#include "platform/math/Random.h"

namespace {

// Dereferences without a check, so code that may run without a director has to test for one first.
PlayerManager& Director() { return *PlayerManager::_Instantiate; }

// The bastion's ground point.
Vector3 BastionGround() {
  const Vector3 b = Director().Bastion ? Director().Bastion->transform().position() : Vector3::zero;
  return {b.x, 0, b.z};
}

Vector3 Yaw(float degrees, const Vector3& v) { return Quaternion::AngleAxis(degrees, Vector3::up) * v; }

}  // namespace

// A count of 0 stands for the director's playerDogfaceCount.
void WarriorManager::M_Start() { CreationWarrior(0); }

void WarriorManager::M_Update() {
  // By index: a warrior's blow may end the level, which may touch the list.
  for (std::size_t i = 0; i < players.size(); ++i)
    if (Player* warrior = players[i].Get()) warrior->M_Update();
}

void WarriorManager::CreationWarrior(int count) {
  RecycleAllWArrior();
  CoroutineManager::DoCoroutine(CreationWarrior_(count));
}

// Compares addresses and reads nothing through manager, so a routine can ask this after a wait
// even when its manager may be gone.
bool WarriorManager::Owned(const WarriorManager* manager) {
  const PlayerManager* director = PlayerManager::_Instantiate.Get();
  return director && director->WarriorManager_.get() == manager;
}

Player* WarriorManager::CloneWarrior(MyEnemy::EnemyType kind) {
  PlayerManager& director = Director();
  if (!director.GameProfile) return nullptr;
  GameObject* source = ::GameProfile::FindTemplate(director.GameProfile->player, kind, "player");
  if (!source) return nullptr;
  GameObject& clone = Instantiate(*source);
  Player* warrior = clone.GetComponent<Player>();
  if (!warrior) {
    Console::Error("warrior template " + source->name() + " has no Player component");
    Object::Destroy(clone);
  }
  return warrior;
}

Routine WarriorManager::CreationWarrior_(int count) {
  const int n = count != 0 ? count : Director().playerDogfaceCount;
  for (int i = 0; i < n; ++i) {
    co_await WaitForSeconds{0.1f};
    // The battle can be torn down during a wait, so ownership is tested before members or the
    // director are touched again.
    if (!Owned(this)) co_return;
    const PlayerManager::LevelData* level = Director().levelData();
    Player* warrior = level ? CloneWarrior(level->PlayerType) : nullptr;
    // A failed clone is skipped and the loop goes on, so the squad may end up smaller than n.
    if (!warrior) continue;
    warrior->Info();
    players.emplace_back(warrior);
  }
  // The ring waits for the last warrior because its spacing depends on the final squad size.
  FormRing();
  co_await WaitForSeconds{0.1f};
  if (!Owned(this)) co_return;
  if (TouchMove* input = Director().mTouchMove.Get()) input->HasSet = false;
  Console::Error("players.count" + std::to_string(players.size()));
}

void WarriorManager::FormRing() {
  if (players.empty()) return;
  const float step = 360.0f / static_cast<float>(players.size());
  const Vector3 ground = BastionGround();
  const Vector3 D = Vector3::Normalize(ground) * 5;
  for (std::size_t i = 0; i < players.size(); ++i) {
    Player* warrior = players[i].Get();
    if (!warrior) continue;
    // With the bastion at (0, 0, 10), D is (0, 0, 5): slot 0 stands at (0, 0, 5), on the origin's
    // side. In a squad of four the step is 90 degrees, so slot 2 stands opposite at (0, 0, 15).
    const Vector3 place = ground - Yaw(step * static_cast<float>(i), D);
    Transform& t = warrior->transform();
    // Standing at the centre while looking at the slot makes the warrior face outward; LookAt from
    // wherever it was before would give another direction.
    t.SetPosition(ground);
    t.LookAt(place);
    t.SetPosition(place);
    warrior->rotate = t.localEulerAngles();
    warrior->IsUpdate = true;
  }
}

void WarriorManager::CreationWarrior(MyEnemy::EnemyType playertype, int count) {
  std::vector<Player*> added;
  for (int i = 0; i < count; ++i) {
    Player* warrior = CloneWarrior(playertype);
    // Later turns would ask for the same kind again, so the first failure ends the loop; warriors
    // already added stay.
    if (!warrior) break;
    warrior->IsUpdate = true;
    warrior->Info();
    warrior->Warrior.ISTheArtilleryCorps = playertype == MyEnemy::EnemyType::Player_ArtilleryCorps;
    warrior->Warrior.ISshield = playertype == MyEnemy::EnemyType::Player_shield;
    players.emplace_back(warrior);
    added.push_back(warrior);
  }
  const int a = Random::Range(100, 150);
  const Vector3 ground = BastionGround();
  const Vector3 D = Vector3::Normalize(ground) * 2;
  for (std::size_t j = 0; j < added.size(); ++j) {
    // Angle 0 points toward the origin, so these places lie mostly behind the bastion, at radius
    // 2. With a = 120 the first three stand at 120, 140 and 160 degrees; a nineteenth would share
    // the first one's place, as 18 x 20 is a full turn.
    Vector3 place = ground - Yaw(static_cast<float>(a) + 20.0f * static_cast<float>(j), D);
    place.y = 0;
    added[j]->transform().SetPosition(place);
  }
}

void WarriorManager::Respondhealth(int Hp) {
  Vector3 centre;
  int alive = 0;
  for (const Ref<Player>& warrior : players) {
    if (!warrior) continue;
    centre += warrior->transform().position();
    // Healing stops at the maximum: 90 of 100 plus 30 gives 100.
    warrior->CurrHp = std::clamp(warrior->CurrHp + static_cast<float>(Hp), 0.0f, warrior->Hp);
    ++alive;
  }
  // An empty squad heals nobody; the effect then shows at the bastion.
  centre = alive > 0 ? centre / static_cast<float>(alive) : BastionGround();
  const Ref<GameObject>& effect = Director().HPSFX;
  if (!effect) return;
  GameObject& clone = Instantiate(*effect, centre, effect->transform().rotation());
  // The particle children are switched to real time before the clone is activated.
  clone.AddComponent<ParticleTimeScale>().info();
  clone.SetActive(true);
  Object::Destroy(clone, 3.0f);
}

// Warriors are deactivated and kept in mCache, not destroyed. Emptying the list directly instead
// of through Remove keeps a change of squad from counting as a defeat.
void WarriorManager::RecycleAllWArrior() {
  UIHpManager* bars = PlayerManager::_Instantiate ? Director().UIHpManager.Get() : nullptr;
  for (const Ref<Player>& warrior : players) {
    if (!warrior) continue;
    // A recycled warrior's bar would otherwise stay on screen where it stood.
    if (bars) bars->recycle(warrior->health.Get());
    warrior->gameObject().SetActive(false);
    mCache.push_back(warrior);
  }
  players.clear();
}

// Erases by address. The defeat check follows even when the player was not in the list.
void WarriorManager::Remove(Player& player) {
  std::erase(players, &player);
  if (players.empty()) Director().GameOver(false);
}

// Halts the old warriors and drops their targets before CreationWarrior retires them. StopMove
// comes while they are still active, so the run animation is switched off before they go into the
// cache.
void WarriorManager::ResetLevelData() {
  for (const Ref<Player>& warrior : players) {
    if (!warrior) continue;
    warrior->IsUpdate = false;
    warrior->NavigationPos = nullptr;
    warrior->Target = nullptr;
    warrior->StopMove();
  }
  CreationWarrior(Director().playerDogfaceCount);
}

/*
 * Creates, steps and removes the enemies of a level. Both CreateEnemy overloads end in Spawn,
 * which places clones in rings through RingLayout and lists them in enemies; M_Update steps that
 * list. Enemies leave it through RemoveNpc, called from Enemy::Damege_atk, which books the kill
 * and, once the list is empty, calls for the next batch.
 */
#include "game/units/EnemyManager.h"

#include <algorithm>
#include <string>

#include "game/battle/PlayerManager.h"
#include "game/ui/UiIPanel.h"
#include "game/units/Enemy.h"
#include "platform/audio/AudioSource.h"
#include "platform/console/Console.h"
#include "platform/core/Instantiate.h"
#include "platform/input/Input.h"
#include "platform/math/Random.h"

namespace {
// Same height as the start point set in UiIPanel::SetCountPos.
constexpr float kSpawnHeight = 0.006f;
constexpr int kOutright = 10000;  // a blow no ordinary enemy survives
PlayerManager& Director() { return *PlayerManager::_Instantiate; }
}  // namespace

Vector3 EnemyManager::RingLayout::Next(int& ring) {
  const int i = i_++;
  if (i == 0) {
    ring = 0;
    return start_;
  }
  const int c = i / 4;
  const float d = static_cast<float>(360 / (4 * c + 4));
  // A ring opens only when the last one is full, sized by the running index: opened at i = 5, c is
  // 1, giving 8 places 45 degrees apart; at i = 13, c is 3, giving 16 places at 22 degrees by
  // integer division.
  if (index_ == size_ && angle_ != d) {
    size_ = 4 * c + 4;
    ++ring_;
    index_ = 0;
    angle_ = d;
  }
  // The offset points from the world origin through the start, so a ring's first place lies on
  // that line.
  const Vector3 offset = Vector3::Normalize(start_) * (spacing_ * static_cast<float>(ring_));
  const Vector3 at = start_ + Quaternion::AngleAxis(angle_ * static_cast<float>(index_), Vector3::up) * offset;
  ++index_;
  ring = ring_;
  return at;
}

void EnemyManager::M_Start() {
  if (Director().GameProfile) spacing = Director().GameProfile->SortingDensity;
}

void EnemyManager::M_Update() {
  if (enemies.empty()) return;
  const bool goPressed = Input::GetKeyDown(KeyCode::A);
  // The size is reread each time, so the loop stays in bounds if a step changes the list.
  for (std::size_t i = 0; i < enemies.size(); ++i)
    if (Enemy* enemy = enemies[i].Get()) enemy->M_Update(goPressed);
}

void EnemyManager::CreateEnemy(int count, MyEnemy::EnemyType npcType) { Spawn(count, mStartPos, npcType, false); }

void EnemyManager::CreateEnemy(int count, Vector3 startPos, MyEnemy::EnemyType npcType) {
  const float r = static_cast<float>(Random::Range(-1, 1));
  Spawn(count, Vector3{startPos.x + r, kSpawnHeight, startPos.z}, npcType, true);
}

void EnemyManager::Spawn(int count, Vector3 start, MyEnemy::EnemyType npcType, bool fromDoor) {
  PlayerManager& director = Director();
  if (count <= 0 || !director.GameProfile) return;
  const GameObject* source = ::GameProfile::FindTemplate(director.GameProfile->Npc, npcType, "Npc");
  // Checking the template once lets the loop dereference the component on each clone.
  if (!source || !source->GetComponent<Enemy>()) {
    if (source) Console::Error("enemy template " + source->name() + " has no Enemy component");
    return;
  }
  RingLayout layout(start, spacing);
  enemies.reserve(enemies.size() + static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    int ring = 0;
    const Vector3 at = layout.Next(ring);
    GameObject& clone = Instantiate(*source);
    clone.transform().SetPosition(at);
    clone.SetName(std::to_string(ring));
    Enemy& enemy = *clone.GetComponent<Enemy>();
    if (fromDoor) {
      enemy.mTriggerDoor = true;
      // The kill bar's total grows by this count, so gate enemies must be added here.
      ++gateSpawned;
    }
    enemy.Info();
    enemies.emplace_back(enemy);
  }
  // Covers the whole list, so enemies from earlier spawns get the current bastion too.
  for (const Ref<Enemy>& enemy : enemies)
    if (enemy) enemy->BastionTarget = director.Bastion;
  director.TipWavePos = true;
}

void EnemyManager::DecreaseEnemy(int count, Vector3 pos) {
  // Empty references must go first, because the sort dereferences each entry.
  std::erase_if(enemies, [](const Ref<Enemy>& e) { return !e; });
  std::stable_sort(enemies.begin(), enemies.end(), [&pos](const Ref<Enemy>& a, const Ref<Enemy>& b) {
    return (a->transform().position() - pos).sqrMagnitude() < (b->transform().position() - pos).sqrMagnitude();
  });
  // A lethal blow reaches RemoveNpc, which erases the front entry, so the next nearest moves up; a
  // survivor stays in front and takes the next blow too.
  for (int i = 0; i < count && !enemies.empty(); ++i) enemies.front()->Damege_atk(nullptr, kOutright);
}

void EnemyManager::RemoveNpc(Enemy& enemy) {
  auto it = std::find(enemies.begin(), enemies.end(), &enemy);
  // An enemy no longer listed earns nothing, so a kill is not booked twice.
  if (it == enemies.end()) return;
  ++killCount;
  enemies.erase(it);
  PlayerManager& director = Director();
  // Comes before ActiveEffects, whose count-up reads the player's gold as its end value.
  director.AddGold(enemy.EnemyData.Reward);
  if (UiIPanel* panel = director.UiIPanel.Get()) {
    panel->ActiveEffects(enemy.gameObject());
    panel->ResetKillbar(killCount);
  }
  if (!enemies.empty()) return;
  if (director.attacksource) director.attacksource->Stop();
  if (PlayerManager::LevelData* level = director.levelData()) level->Activebatch();
  director.Tiptarget = nullptr;
}

#pragma once
// A small battle on test content: warrior, archer, enemy and boss templates, two
// bastion models and two environments, a health-bar template, and a scene with
// the director, its bastion, a main camera with CameraFollow, a TouchMove and
// the health-bar canvas. Each test chooses the level table.

#include <string>
#include <vector>

#include "game/battle/PlayerManager.h"
#include "game/units/Enemy.h"
#include "game/units/EnemyManager.h"
#include "game/units/Player.h"
#include "game/units/WarriorManager.h"
#include "tests/support/TestRuntime.h"

class BattleTest : public RuntimeTest {
 public:

  // One level record as JSON: batches are lists of wave counts; a batch
  // written {"boss": ..} is passed as is.
  static std::string LevelJson(int id, int players, const std::vector<std::string>& batches, int enemyKind = 5,
                               int bossKind = 11, int kingKind = 0);
  // A batch of waves.
  static std::string Waves(const std::vector<int>& waves, int boss = -1);

 protected:
  BattleTest();
  ~BattleTest() override;

  // Writes the scene with this level table and loads it (the director wakes).
  void LoadBattle(const std::vector<std::string>& levels);
  // Runs frames until the squad is built and the input unlocked.
  void WaitForSquad();
  // Presses play: the first level starts.
  void StartLevel() { director().NextLevel(true, true); }
  // Kills every living enemy with a blow that no ordinary enemy survives.
  void KillWave();

  [[nodiscard]] PlayerManager& director() const { return *PlayerManager::_Instantiate; }
  [[nodiscard]] std::vector<Ref<Enemy>>& enemies() const { return director().EnemyManager_->enemies; }
  [[nodiscard]] std::vector<Ref<Player>>& players() const { return director().WarriorManager_->players; }
  // Living enemies of the boss kind (told apart by their hit points).
  [[nodiscard]] int CountBosses() const;
  static constexpr float kBossHp = 200;
};

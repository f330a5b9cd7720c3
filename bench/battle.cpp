// One battle frame with 2,000 enemies and 100 warriors (target pairing, the
// squad's and the enemies' steps, the health bars) beside a flat-array loop
// doing the same 2 x 200,000 distance tests; and the cost of spawning a
// 500-enemy wave in one frame. Heap allocations per battle frame are counted.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include <unistd.h>

#include "bench/AllocationCounter.h"
#include "game/battle/PlayerManager.h"
#include "game/units/Enemy.h"
#include "game/units/EnemyManager.h"
#include "game/units/WarriorManager.h"
#include "platform/console/Console.h"
#include "platform/core/Application.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneManager.h"

namespace {

constexpr int kEnemies = 2000;
constexpr int kWarriors = 100;

void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// A headless runtime with a director, a bastion far down the field (so the
// enemies march for the whole run without meeting the squad), a camera and
// the health-bar canvas.
class Battle {
 public:
  Battle() {
    folder_ = std::filesystem::temp_directory_path() / ("bench-battle-" + std::to_string(::getpid()));
    const auto unit = [](const char* name, const char* cls, const char* data) {
      return std::string(R"({"name": ")") + name + R"(", "components": [{"class": "Animator"}, {"class": ")" + cls +
             "\", " + data + R"(}], "children": [{"name": "Hp", "position": [0, 2, 0]}]})";
    };
    Write(folder_ / "units/Player_00.object.json", unit("Player_00", "Player", R"("Warrior": {"Hp": 100})"));
    Write(folder_ / "units/Enemy0.object.json", unit("Enemy0", "Enemy", R"("EnemyData": {"Hp": 20})"));
    Write(folder_ / "ui/Bar.object.json", R"({"name": "Bar", "components": [{"class": "RectTransform"}],
      "children": [{"name": "HP", "components": [{"class": "Image", "type": 1}]}]})");
    Write(folder_ / "tuning/Profile.asset.json", R"({"class": "GameProfile", "BastionHp": 100, "BastionRatio": 1,
      "SortingDensity": 1.5, "player": ["asset:units/Player_00.object.json"],
      "Npc": ["asset:units/Enemy0.object.json"]})");
    Write(folder_ / "scenes/Battle.scene.json", R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 60, -40], "rotation": [50, 0, 0],
       "components": [{"class": "Camera"}]},
      {"name": "Canvas", "components": [{"class": "RectTransform"}, {"class": "Canvas"},
         {"class": "UIHpManager", "HpTemplate": "asset:ui/Bar.object.json", "canvasRect": "Canvas"}]},
      {"name": "Bastion", "position": [0, 0, -5000], "components": [{"class": "Bastion"}]},
      {"name": "Director", "components": [{"class": "PlayerManager", "GameProfile": "asset:tuning/Profile.asset.json",
         "UIHpManager": "Canvas", "bastion": "Bastion", "Bastion": "Bastion",
         "levelDatas": [{"playerNumber": 0, "LevelID": 1, "PlayerType": 17, "EnemyType": 5,
                         "batchData": [{"waves": [1]}]}]}]}]})");
    Console::SetStandardOutput(false);
    Application::SetDataPath(folder_);
    RuntimeOptions options;
    options.assetsFolder = folder_;
    runtime_ = std::make_unique<Runtime>(options);
    SceneManager::LoadScene("Battle");
    runtime_->Step();
  }
  ~Battle() {
    runtime_.reset();
    std::filesystem::remove_all(folder_);
  }

  PlayerManager& director() { return *PlayerManager::_Instantiate; }
  EnemyManager& enemies() { return *director().EnemyManager_; }
  Runtime& runtime() { return *runtime_; }

  void AddSquad(int count) {
    director().WarriorManager_->CreationWarrior(MyEnemy::EnemyType::Player_00, count);
  }

 private:
  std::filesystem::path folder_;
  std::unique_ptr<Runtime> runtime_;
};

void BM_BattleFrame(benchmark::State& state) {
  Battle battle;
  battle.AddSquad(kWarriors);
  battle.enemies().CreateEnemy(kEnemies, MyEnemy::EnemyType::Enemy0);
  Enemy::mStart = true;
  battle.director().TipWavePos = false;
  PlayerManager& director = battle.director();
  director.Update();  // first frame: lists and bars settle
  const long long before = bench::allocations.load();
  for (auto _ : state) director.Update();
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(bench::allocations.load() - before) / static_cast<double>(state.iterations()));
  state.counters["pairs"] = static_cast<double>(battle.enemies().enemies.size() * director.WarriorManager_->players.size());
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMillisecond);

// Baseline: the pairing's distance tests (both directions of every pair) on
// flat arrays of positions, ranges and target indices.
void BM_FlatPairingLoop(benchmark::State& state) {
  struct Unit {
    Vector3 position;
    float range;
    int target = -1;
  };
  std::vector<Unit> enemies(kEnemies), warriors(kWarriors);
  for (int i = 0; i < kEnemies; ++i) enemies[i] = {{float(i % 50), 0, 17.0f + float(i / 50)}, 1.5f};
  for (int j = 0; j < kWarriors; ++j) warriors[j] = {{float(j % 10), 0, -5000.0f + float(j / 10)}, 2.0f};
  for (auto _ : state) {
    for (int i = kEnemies; i-- > 0;)
      for (int j = kWarriors; j-- > 0;) {
        const float d = Vector3::Distance(enemies[i].position, warriors[j].position);
        if (enemies[i].target < 0 && d <= enemies[i].range) enemies[i].target = j;
        if (warriors[j].target < 0 && d <= warriors[j].range) warriors[j].target = i;
        benchmark::DoNotOptimize(d);
      }
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FlatPairingLoop)->Unit(benchmark::kMillisecond);

// A 500-enemy wave cloned in one step, then cleared outside the timing.
void BM_SpawnWave500(benchmark::State& state) {
  Battle battle;
  for (auto _ : state) {
    battle.enemies().CreateEnemy(500, MyEnemy::EnemyType::Enemy0);
    state.PauseTiming();
    for (const Ref<Enemy>& enemy : battle.enemies().enemies) enemy->Dead();
    battle.enemies().enemies.clear();
    battle.runtime().RunFor(2.1f);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SpawnWave500)->Unit(benchmark::kMillisecond);

}  // namespace

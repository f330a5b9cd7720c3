// PlayerManager::LevelData and PlayerManager::batch: a level's batches of waves.
#include <string>

#include "game/battle/PlayerManager.h"
#include "game/ui/UiIPanel.h"
#include "game/units/EnemyManager.h"
#include "platform/console/Console.h"

namespace {
constexpr int kBossBatch = 4;  // the batch whose opening wave is the boss
}  // namespace

void PlayerManager::LevelData::Activebatch() {
  PlayerManager& director = *PlayerManager::_Instantiate;
  const int batches = static_cast<int>(batchData.size());
  auto finish = [&] {
    batchP = 0;
    playingBatch = -1;
    director.GameOver(true);
  };
  if (batchP >= batches) return finish();
  playingBatch = batchP;
  MyEnemy::EnemyType kind = EnemyType;
  if (batch()->WaveIndex >= static_cast<int>(batch()->waves.size())) {
    // Used up: enter the next batch. An ordinary batch without waves has
    // nothing to spawn and is passed over too.
    do {
      batch()->WaveIndex = 0;
      if (++batchP >= batches) return finish();
      playingBatch = batchP;
    } while (batch()->boss == -1 && batch()->waves.empty());
    kind = batchP == kBossBatch ? bossType : EnemyType;
  }
  batch()->Active(kind);
  if (director.UiIPanel) director.UiIPanel->ResetShow();
  Console::Error("开启第" + std::to_string(batchP + 1) + "批 " + std::to_string(batch()->WaveIndex) + "波");
  // A wave that spawned nothing (no template for its kind, or a count of 0)
  // is over at once, so the level goes on with the next one.
  if (batch() && director.EnemyManager_->enemies.empty()) Activebatch();
}

PlayerManager::batch* PlayerManager::LevelData::batch() {
  const bool playing = playingBatch >= 0 && playingBatch < static_cast<int>(batchData.size());
  return playing ? &batchData[static_cast<std::size_t>(playingBatch)] : nullptr;
}

void PlayerManager::LevelData::Clear() {
  batchP = 0;
  for (PlayerManager::batch& b : batchData) b.WaveIndex = 0;
}

void PlayerManager::batch::Active(MyEnemy::EnemyType enemy) {
  const int n = boss != -1 ? 1 : waves[static_cast<std::size_t>(WaveIndex)];
  PlayerManager::_Instantiate->EnemyManager_->CreateEnemy(n, enemy);
  ++WaveIndex;
}

// PlayerManager: the level flow - next level, replay, building a level's
// environment and bastion, and the generated default table.
#include <string>

#include "game/battle/PlayerManager.h"
#include "game/ui/CameraFollow.h"
#include "game/ui/UiIPanel.h"
#include "game/units/Bastion.h"
#include "game/units/Enemy.h"
#include "game/units/EnemyManager.h"
#include "game/units/Player.h"
#include "game/units/WarriorManager.h"
#include "platform/console/Console.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"

namespace {
constexpr float kReplayFade = 3.0f;
constexpr float kSceneFade = 2.0f;
// Seconds until the mask lets touches through. This is shorter than both fades, so input works
// again while the mask is still clearing.
constexpr float kMaskTouchDelay = 1.4f;
// Ordinary batches in a generated level; the boss batch is added after them as the fifth.
constexpr int kGeneratedBatches = 4;
constexpr int kGeneratedBossKind = 12;
}  // namespace

// The result points into levelDatas, so replacing or growing that vector leaves it dangling. With
// duplicate LevelIDs the earlier record wins.
PlayerManager::LevelData* PlayerManager::FindLevel(int levelId) {
  // Without a record of its own (past the last authored level, or a gap in the
  // table) a level plays the nearest record below it, else the lowest one, so
  // the game always goes on with something spawned.
  LevelData* below = nullptr;
  LevelData* lowest = nullptr;
  for (LevelData& record : levelDatas) {
    if (record.LevelID == levelId) return &record;
    // With records 1, 3 and 7, level 5 plays record 3 and level 9 plays record 7. With only 3 and
    // 7, level 1 has nothing below it and plays record 3.
    if (record.LevelID < levelId && (!below || record.LevelID > below->LevelID)) below = &record;
    if (!lowest || record.LevelID < lowest->LevelID) lowest = &record;
  }
  LevelData* played = below ? below : lowest;
  if (!played) {
    Console::Error("the level table is empty: there is no level " + std::to_string(levelId));
    return nullptr;
  }
  Console::Warning("no level record " + std::to_string(levelId) + ": playing the record of level " +
                   std::to_string(played->LevelID));
  return played;
}

// Moves on to the next level and opens its first wave. Until the increment, Level is still the
// number of the level being left: LoadScene relies on that when it looks up Level + 1, and the
// scene and squad steps are skipped on the very first start, when Level is 0.
void PlayerManager::NextLevel(bool isCutScene, bool isresetplayer) {
  if (!WarriorManager_->players.empty() && Level >= 1 && isCutScene) LoadScene();
  if (Level >= 1 && isresetplayer) WarriorManager_->ResetLevelData();
  Time::timeScale = 1;
  // Clear has to come before Activebatch: on a replay FindLevel returns this same record, which is
  // then played again.
  if (levelData) levelData->Clear();
  ++Level;
  levelData = FindLevel(Level);
  // With an empty table Level has already gone up and time runs, but no wave is spawned.
  if (!levelData) return;
  // The whole level is counted up front. Generated level 3 has four batches of waves {2, 2} and a
  // boss wave {1}, so 4 * 4 + 1 = 17.
  EnemyCount = 0;
  for (const batch& b : levelData->batchData)
    for (int wave : b.waves) EnemyCount += wave;
  EnemyManager_->killCount = 0;
  levelData->Activebatch();
  Enemy::mStart = false;
}

// Replays the current level in the same scene: the units are removed, a squad is created, and
// NextLevel runs with both flags off so that it neither loads a scene nor resets the squad.
void PlayerManager::ResetCuttlevel() {
  FadeIn(kReplayFade);
  // Units removed by a replay pay no gold and count no kill.
  std::vector<Ref<Enemy>>& enemies = EnemyManager_->enemies;
  // Going from the end keeps the indexes still to be visited valid if Dead takes the unit out of
  // the list.
  for (std::size_t i = enemies.size(); i-- > 0;)
    if (Enemy* enemy = enemies[i].Get()) enemy->Dead();
  std::vector<Ref<Player>>& players = WarriorManager_->players;
  for (std::size_t i = players.size(); i-- > 0;)
    if (Player* warrior = players[i].Get()) warrior->Dead();
  // Also drops the empty handles that the loops above skipped.
  enemies.clear();
  players.clear();
  if (UiIPanel && UiIPanel->KillBar) UiIPanel->KillBar->fillAmount = 0;
  WarriorManager_->CreationWarrior(0);
  // NextLevel adds this back, so replaying level 4 goes 4, 3, 4.
  --Level;
  if (bastion) bastion->Info();
  NextLevel(false, false);
  if (UiIPanel) UiIPanel->ResetShow();
  // Lifts the stop set by a loss, so Update steps the units again.
  isStop = false;
  Enemy::mStart = false;
}

void PlayerManager::LoadScene() {
  FadeIn(kSceneFade);
  StartRoutine(DelayShow());
  BuildEnvironment();
  // Level is raised later, in NextLevel, hence the + 1; from Awake this finds level 1. The lookup
  // must come before BuildBastion, which takes the bastion model from this record.
  levelData = FindLevel(Level + 1);
  if (levelData) playerDogfaceCount = levelData->playerNumber;
  BuildBastion();
  if (bastion) bastion->Info();
  if (UiIPanel) UiIPanel->SetCountPos();
  if (mCameraFollow) mCameraFollow->ResetCamera();
}

void PlayerManager::FadeIn(float seconds) {
  Image* mask = UiIPanel ? UiIPanel->mask.Get() : nullptr;
  if (!mask) return;
  // An earlier fade left running would keep changing the alpha, and its callback would disable the
  // mask partway through this fade.
  Tween::KillAll(*mask);
  mask->color.a = 1;
  mask->SetEnabled(true);
  // The callback holds a handle and not the raw pointer, because the mask may be destroyed before
  // the fade ends.
  Ref<Image> fading = mask;
  Tween::Fade(*mask, 0, seconds).SetEase(Ease::InCubic).OnComplete([fading] {
    if (fading) fading->SetEnabled(false);
  });
}

Routine PlayerManager::DelayShow() {
  co_await WaitForSeconds{kMaskTouchDelay};
  // The panel is tested after the wait, as it may have gone in the meantime.
  if (UiIPanel && UiIPanel->mask) UiIPanel->mask->raycastTarget = false;
}

void PlayerManager::BuildEnvironment() {
  if (!GameProfile || GameProfile->scene.empty()) return;
  // sceneindex starts at -1, so the first call uses entry 0; with three scenes the calls use 0, 1,
  // 2, 0.
  if (++sceneindex >= static_cast<int>(GameProfile->scene.size())) sceneindex = 0;
  const Ref<GameObject>& source = GameProfile->scene[static_cast<std::size_t>(sceneindex)];
  if (!source) {
    Console::Error("GameProfile.scene entry " + std::to_string(sceneindex) + " is missing");
    return;
  }
  GameObject& clone = Instantiate(*source);
  clone.transform().SetLocalPosition(Vector3::zero);
  clone.transform().SetLocalScale(Vector3::one);
  // The old scene is removed once its successor exists, so a missing entry leaves the current
  // scene standing.
  if (Currscene) Object::Destroy(Currscene.Get());
  Currscene = clone;
}

void PlayerManager::BuildBastion() {
  // Unlike the environment, the old bastion goes first, even when no new one can be built.
  if (mBastionGo) Object::Destroy(mBastionGo.Get());
  if (!levelData || !GameProfile) return;
  GameObject* source = ::GameProfile::FindTemplate(GameProfile->Bastion, levelData->KingType, "Bastion");
  if (!source) return;
  GameObject& clone = Instantiate(*source, showbastion ? &showbastion->transform() : nullptr);
  clone.transform().SetLocalPosition(Vector3::zero);
  mBastionGo = clone;
}

void PlayerManager::CreateLevelData() {
  levelDatas.clear();
  levelData = nullptr;  // it pointed into the old table
  const int count = GameProfile ? GameProfile->LevelCount : 0;
  for (int n = 1; n <= count; ++n) {
    // playerNumber stays 0 and the unit kinds keep their zero value in a generated record.
    LevelData record;
    record.name = "关卡 " + std::to_string(n);
    record.LevelID = n;
    for (int b = 1; b <= kGeneratedBatches; ++b) {
      batch waves;
      waves.name = "批次 " + std::to_string(b);
      // Level n gets n - 1 waves of n - 1 enemies in each ordinary batch: level 4 has {3, 3, 3}.
      // Level 1 gets empty batches, leaving just the boss wave.
      waves.waves.assign(static_cast<std::size_t>(n - 1), n - 1);
      record.batchData.push_back(std::move(waves));
    }
    batch boss;
    boss.waves = {1};
    boss.boss = kGeneratedBossKind;
    record.batchData.push_back(std::move(boss));
    levelDatas.push_back(std::move(record));
  }
  Console::Error("数据创建完成");
}

/*
 * Drives a battle from component callbacks. Awake fills the level table, builds the first scene,
 * loads the save and creates the two unit managers; Update then steps them in a fixed order until
 * isStop is set. GameOver freezes time, and NextLevel in the level flow starts it again. Gold and
 * the other saved values live in PlayerData and are written back on pause and on quit.
 */
#include "game/battle/PlayerManager.h"

#include <string>

#include "game/battle/CoroutineManager.h"
#include "game/battle/LevelTable.h"
#include "game/ui/CameraFollow.h"
#include "game/ui/GameSound.h"
#include "game/ui/TouchMove.h"
#include "game/ui/UiIPanel.h"
#include "game/units/Bastion.h"
#include "game/units/Enemy.h"
#include "game/units/EnemyManager.h"
#include "game/units/Health.h"
#include "game/units/Player.h"
#include "game/units/UIHpManager.h"
#include "game/units/WarriorManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/Time.h"
#include "platform/math/Random.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// Defined here, where the manager types are complete: the header only forward-declares them, and
// unique_ptr needs the full type to delete its object.
PlayerManager::PlayerManager() = default;
PlayerManager::~PlayerManager() = default;

void PlayerManager::Awake() {
  _Instantiate = this;
  // Levels given in the scene win over the asset. The table is copied, so wave progress changes
  // this component's records and not those of the asset.
  if (levelDatas.empty() && levelTable) levelDatas = levelTable->levelDatas;
  coroutineManager = std::make_unique<CoroutineManager>();
  LoadScene();
  PlayerData = JsonToClass(GetSaveData());
  if (bastion) bastion->Info();
  if (const LevelData* level = levelData()) playerDogfaceCount = level->playerNumber;
  // Update uses both managers without a null test, so they have to exist before the first frame.
  WarriorManager_ = std::make_unique<::WarriorManager>();
  EnemyManager_ = std::make_unique<::EnemyManager>();
  EnemyManager_->M_Start();
  WarriorManager_->M_Start();
  if (Bastion && showbastion) Bastion->transform().SetPosition(showbastion->transform().position());
}

void PlayerManager::Update() {
  if (isStop) return;
  // Targets are chosen before the managers take their step, so both sides choose from the same
  // positions.
  pairing_.Pair(EnemyManager_->enemies, WarriorManager_->players);
  WarriorManager_->M_Update();
  EnemyManager_->M_Update();
  if (UIHpManager) UIHpManager->m_Update();
  UpdateTip();
}

void PlayerManager::UpdateTip() {
  const std::vector<Ref<Enemy>>& enemies = EnemyManager_->enemies;
  if (TipWavePos && !enemies.empty()) {
    if (TipUI && !TipUI->activeSelf()) TipUI->SetActive(true);
    // A marked enemy is kept until its handle goes empty; then another is picked at random.
    if (!Tiptarget) {
      const Ref<Enemy>& chosen = enemies[static_cast<std::size_t>(Random::Range(0, static_cast<int>(enemies.size())))];
      if (chosen) Tiptarget = chosen->gameObject();
    }
    if (TipEnemyCount) TipEnemyCount->text = std::to_string(enemies.size());
  } else if (TipUI && TipUI->activeSelf()) {
    TipUI->SetActive(false);
  }
}

void PlayerManager::GameOver(bool isvictory) {
  // A loss halts Update until ResetCuttlevel clears the flag. After a win the units are still
  // stepped, with time scaled to 0.
  if (!isvictory) isStop = true;
  Time::timeScale = 0;
  if (UiIPanel) UiIPanel->Gameover(isvictory);
  if (attacksource) attacksource->Stop();
  GameSound::GameOver(isvictory);
}

float PlayerManager::GetBastionHp() const {
  if (!GameProfile) return 0;
  // With BastionHp 100, BastionRatio 0.5 and Level 3 this gives 100 * 3.5 = 350.
  return GameProfile->BastionHp * (GameProfile->BastionRatio + static_cast<float>(Level));
}

Vector2 PlayerManager::WorldToUgui(const Vector3& position, const RectTransform* canvasRect) const {
  if (!canvasRect && UIHpManager) canvasRect = UIHpManager->canvasRect.Get();
  return Health::WorldToUgui(position, canvasRect);
}

void PlayerManager::ActiveWave() {
  if (LevelData* level = levelData()) level->Activebatch();
}

void PlayerManager::ClearWave() {
  // The lists are not cleared here, unlike in ResetCuttlevel, so code that walks them has to test
  // the handles.
  for (const Ref<Enemy>& enemy : EnemyManager_->enemies)
    if (enemy) Object::Destroy(enemy->gameObject());
  for (const Ref<Player>& warrior : WarriorManager_->players)
    if (warrior) Object::Destroy(warrior->gameObject());
}

void PlayerManager::OnApplicationPause(bool paused) {
  if (paused) SaveData();
}

// Gold earned since the last pause would be lost on a plain quit.
void PlayerManager::OnApplicationQuit() { SaveData(); }

// Level, EnemyCount, isStop and levelData are runtime state and stay unregistered, so they start
// from their initialisers.
PLATFORM_COMPONENT(PlayerManager, Behaviour, FIELD(playerDogfaceCount), FIELD(Currscene), FIELD(GameProfile),
                   FIELD(GameSetting), FIELD(levelDatas), FIELD(UIHpManager), FIELD(UiIPanel), FIELD(attacksource),
                   FIELD(bastion), FIELD(showbastion), FIELD(Bastion), FIELD(TipUI), FIELD(TipEnemyCount),
                   FIELD(SortingDensity), FIELD(HPSFX), FIELD(mCameraFollow), FIELD(mTouchMove),
                   FIELD(levelTable))

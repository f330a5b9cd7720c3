#pragma once
// PlayerManager: the battle director. It holds every reference the battle
// needs, builds each level's environment, bastion and squad, and is the only
// per-frame driver of the combat units: each frame it pairs every enemy with
// every warrior, then steps the squad, the enemies and the health bars. Every
// game class reaches it through _Instantiate.
//
// The level table is levelDatas; a scene may instead point levelTable at an
// authored table asset (levels/LevelTable.asset.json), which fills levelDatas
// when the scene gives none. The saved record lives in the settings key "data".

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/EnemyType.h"
#include "game/battle/GameProfile.h"
#include "game/battle/GameSetting.h"
#include "game/battle/PlayerData.h"
#include "game/battle/TargetPairing.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

class AudioSource;
class Bastion;
class CameraFollow;
class CoroutineManager;
class EnemyManager;
class LevelTable;
class RectTransform;
class Routine;
class Text;
class TouchMove;
class UIHpManager;
class UiIPanel;
class WarriorManager;

class PlayerManager : public Behaviour {
 public:
  // One batch of waves of a level.
  struct batch {
    std::string name;
    int WaveIndex = 0;        // the next wave
    std::vector<int> waves;   // enemy count of each wave
    int boss = -1;            // not -1: every wave of the batch is a single enemy

    // Spawns one wave of kind enemy at the wave start point.
    void Active(MyEnemy::EnemyType enemy);
    void ClearData() { WaveIndex = 0; }
  };

  // One level of the table.
  struct LevelData {
    int playerNumber = 0;  // squad size
    std::string name;
    int LevelID = 0;
    int batchP = 0;  // the current batch
    MyEnemy::EnemyType KingType{};    // bastion model
    MyEnemy::EnemyType PlayerType{};  // warrior kind
    MyEnemy::EnemyType EnemyType{};   // kind of the ordinary waves
    MyEnemy::EnemyType bossType{};    // kind of the wave opening the fifth batch
    std::vector<PlayerManager::batch> batchData;
    PlayerManager::batch* batch = nullptr;  // the batch being played, in batchData; not saved

    LevelData() = default;
    // A copy starts with no batch being played (the pointer is into the original).
    LevelData(const LevelData& other) { *this = other; }
    LevelData& operator=(const LevelData& other);
    LevelData(LevelData&&) noexcept = default;
    LevelData& operator=(LevelData&&) noexcept = default;

    // Spawns the next wave, entering the next batch or winning the level when needed.
    void Activebatch();
    void Clear();
  };

  int playerDogfaceCount = 5;
  static inline Ref<PlayerManager> _Instantiate;
  Ref<GameObject> Currscene;
  Ref<::GameProfile> GameProfile;
  Ref<::GameSetting> GameSetting;
  std::vector<LevelData> levelDatas;
  ::PlayerData PlayerData;
  std::unique_ptr<::EnemyManager> EnemyManager_;
  std::unique_ptr<::WarriorManager> WarriorManager_;
  Ref<::UIHpManager> UIHpManager;
  std::unique_ptr<CoroutineManager> coroutineManager;
  Ref<::UiIPanel> UiIPanel;
  Ref<AudioSource> attacksource;
  LevelData* levelData = nullptr;  // in levelDatas
  Ref<::Bastion> bastion;
  Ref<GameObject> showbastion;
  Ref<GameObject> Bastion;  // what enemies march on and hit; carries bastion
  Ref<GameObject> TipUI;
  Ref<Text> TipEnemyCount;
  Ref<GameObject> Tiptarget;
  float SortingDensity = 0;
  int EnemyCount = 0;  // enemies the level's wave table spawns
  int Level = 0;
  bool TipWavePos = false;
  bool isStop = false;
  int sceneindex = -1;
  Ref<GameObject> HPSFX;
  Ref<CameraFollow> mCameraFollow;
  Ref<TouchMove> mTouchMove;
  Ref<GameObject> mBastionGo;
  Ref<LevelTable> levelTable;

  PlayerManager();
  ~PlayerManager() override;

  // Gold saturates at the limits of an int rather than wrapping.
  void AddGold(int count) {
    const std::int64_t sum = std::int64_t{PlayerData.gold} + count;
    PlayerData.gold = static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                                std::numeric_limits<int>::max()));
  }
  // Ends the level: time stops and the win or lose panel shows.
  void GameOver(bool isvictory);
  [[nodiscard]] float GetBastionHp() const;
  // Canvas position of a world point relative to the canvas centre (UIHpManager's canvas when none).
  [[nodiscard]] Vector2 WorldToUgui(const Vector3& position, const RectTransform* canvasRect) const;
  void ActiveWave();
  void ClearWave();

  // Level flow.
  void NextLevel(bool isCutScene, bool isresetplayer);
  void ResetCuttlevel();
  void LoadScene();
  void CreateLevelData();
  // The record of a level number; past the last authored level, the last one.
  [[nodiscard]] LevelData* FindLevel(int levelId);

  // Saved progress under the settings key "data".
  [[nodiscard]] std::string GetSaveData();
  [[nodiscard]] ::PlayerData JsonToClass(const std::string& str);
  [[nodiscard]] std::string ClassToJson(const ::PlayerData& data);
  void SaveData();

  void Awake() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  void UpdateTip();
  void FadeIn(float seconds);
  void BuildEnvironment();
  void BuildBastion();
  Routine DelayShow();

  TargetPairing pairing_;
};

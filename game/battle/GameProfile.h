#pragma once
// GameProfile: the battle's tuning asset (tuning/GameProfile.asset.json), and
// NpcData, the tuning record every unit template carries.

#include <string_view>
#include <vector>

#include "game/battle/EnemyType.h"
#include "platform/core/DataAsset.h"
#include "platform/core/GameObject.h"

class GameProfile : public DataAsset {
 public:
  struct NpcData {
    int Hp = 10;  // 0 on an enemy's first record selects its second one
    int Atk = 10;
    float AttackDir = 1.5f;
    float AtkTime = 1.5f;
    int Reward = 10;
    bool ISTheArtilleryCorps = false;  // ranged: stands in the rows beyond the path
    bool ISshield = false;
  };

  int LevelCount = 100;  // levels CreateLevelData generates
  float BastionHp = 0;   // a level's bastion has BastionHp x (BastionRatio + level - 1)
  float BastionRatio = 0;
  float SortingDensity = 0;  // enemy ring step; arrival radius of followers
  std::vector<Ref<GameObject>> Bastion;
  std::vector<Ref<GameObject>> player;
  std::vector<Ref<GameObject>> Npc;
  std::vector<Ref<GameObject>> scene;

  // The first template of list named after kind; nullptr, with a console error
  // naming listName, when there is none.
  [[nodiscard]] static GameObject* FindTemplate(const std::vector<Ref<GameObject>>& list,
                                                MyEnemy::EnemyType kind, std::string_view listName);
};

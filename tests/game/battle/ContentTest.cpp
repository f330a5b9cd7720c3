// The shipped battle content: tuning, unit templates, environments and the
// authored level table load cleanly and hang together.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/battle/GameProfile.h"
#include "game/battle/LevelTable.h"
#include "game/units/Enemy.h"
#include "game/units/Player.h"
#include "game/units/weapon.h"
#include "platform/core/Application.h"
#include "platform/core/AssetDatabase.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/TestRuntime.h"

namespace {

using MyEnemy::EnemyType;

// Swaps the test content of the other battle tests for the project's real assets folder, so a
// broken or missing asset shows up here. Both tables are loaded in the constructor, and the tests
// then read them.
class ContentTest : public RuntimeTest {
 protected:
  ContentTest() {
    // The runtime is released before its successor is built. Assigning the new one straight away
    // would construct it while the old one was still alive, since make_unique runs before the
    // assignment destroys anything.
    runtime.reset();
    const std::filesystem::path assets = std::filesystem::path(BASTION_SOURCE_DIR) / "assets";
    Application::SetDataPath(assets);
    RuntimeOptions options;
    options.assetsFolder = assets;
    options.dataFolder = data.path();
    runtime = std::make_unique<Runtime>(options);
    // The cast gives null both when the load fails and when the asset is of another class, so each
    // test asserts the pointer before using it.
    profile = dynamic_cast<GameProfile*>(AssetDatabase::Load("tuning/GameProfile.asset.json"));
    table = dynamic_cast<LevelTable*>(AssetDatabase::Load("levels/LevelTable.asset.json"));
  }
  [[nodiscard]] GameObject* Find(const std::vector<Ref<GameObject>>& list, int kind) const {
    return GameProfile::FindTemplate(list, EnemyType(kind), "test");
  }
  static bool HasHpChild(const GameObject& go) {
    const Transform* hp = go.transform().Find("Hp");
    // Comparing the parent accepts only a direct child of the unit; an "Hp" deeper in the
    // hierarchy does not count.
    return hp && hp->parent() == &go.transform();
  }
  GameProfile* profile = nullptr;
  LevelTable* table = nullptr;
};

TEST_F(ContentTest, TuningAndTablesLoadWithoutErrors) {
  ASSERT_NE(profile, nullptr);
  ASSERT_NE(table, nullptr);
  EXPECT_NE(AssetDatabase::Load("tuning/GameSetting.asset.json"), nullptr);
  // The text after << is evaluated only when the expectation fails, so front() is not called on an
  // empty list of errors.
  EXPECT_EQ(Errors(), 0) << console.Texts(LogChannel::Error).front();
  EXPECT_GE(profile->Bastion.size(), 3u);
  EXPECT_GE(profile->scene.size(), 3u);
  EXPECT_GT(profile->SortingDensity, 0);
  EXPECT_GT(profile->BastionHp, 0);
}

TEST_F(ContentTest, WarriorKindsCarryTheirTuningLooksAndHpChild) {
  ASSERT_NE(profile, nullptr);
  // A set drops duplicates, so its size equals the number of kinds only if no two share the same
  // pair of Hp and Atk. Two kinds may still have the same Hp when their Atk differs.
  std::set<std::pair<int, int>> tunings;
  for (int kind : {17, 18, 19, 20, 21, 22, 3, 4}) {
    GameObject* warrior = Find(profile->player, kind);
    ASSERT_NE(warrior, nullptr) << kind;
    const Player* player = warrior->GetComponent<Player>();
    ASSERT_NE(player, nullptr) << kind;
    EXPECT_TRUE(HasHpChild(*warrior)) << kind;
    EXPECT_NE(warrior->GetComponent<MeshRenderer>(), nullptr) << kind;
    EXPECT_NE(warrior->layer(), 0) << "units are not ground";
    tunings.insert({player->Warrior.Hp, player->Warrior.Atk});
  }
  EXPECT_EQ(tunings.size(), 8u) << "every kind is tuned differently";
  // The loop above has already asserted that kind 3 exists and has a Player, and a failed ASSERT
  // leaves the test, so this chain needs no null check.
  const Player& artillery = *Find(profile->player, 3)->GetComponent<Player>();
  EXPECT_TRUE(artillery.Warrior.ISTheArtilleryCorps);
  ASSERT_TRUE(artillery.weaponTemplate);
  EXPECT_NE(artillery.weaponTemplate->GetComponent<weapon>(), nullptr);
  EXPECT_NE(artillery.weaponTemplate->GetComponent<MeshRenderer>(), nullptr);
}

TEST_F(ContentTest, EnemyAndBossKindsAreTaggedBodiedAndDistinct) {
  ASSERT_NE(profile, nullptr);
  std::set<std::pair<int, int>> tunings;
  for (int kind : {5, 6, 7, 8, 9, 10, 23, 24, 25, 26, 11, 12, 13, 14, 15, 16}) {
    GameObject* enemy = Find(profile->Npc, kind);
    ASSERT_NE(enemy, nullptr) << kind;
    const Enemy* unit = enemy->GetComponent<Enemy>();
    ASSERT_NE(unit, nullptr) << kind;
    EXPECT_EQ(enemy->tag(), "Enemy") << kind;
    EXPECT_TRUE(HasHpChild(*enemy)) << kind;
    EXPECT_NE(enemy->GetComponent<Rigidbody>(), nullptr) << kind;
    EXPECT_NE(enemy->GetComponent<Collider>(), nullptr) << kind;
    EXPECT_NE(enemy->GetComponent<MeshRenderer>(), nullptr) << kind;
    EXPECT_GT(unit->EnemyData.Hp, 0) << kind;
    tunings.insert({unit->EnemyData.Hp, unit->EnemyData.Atk});
  }
  EXPECT_EQ(tunings.size(), 16u);
}

TEST_F(ContentTest, EnvironmentsHaveGroundOnLayerZeroAndObstaclesOnLayerEight) {
  ASSERT_NE(profile, nullptr);
  for (const Ref<GameObject>& environment : profile->scene) {
    ASSERT_TRUE(environment);
    // Colliders on layers other than 0 and 8 are ignored; an environment passes with at least one
    // on each of the two.
    int ground = 0, obstacles = 0;
    for (Collider* collider : environment->GetComponentsInChildren<Collider>(true)) {
      if (collider->gameObject().layer() == 0) ++ground;
      if (collider->gameObject().layer() == 8) ++obstacles;
    }
    EXPECT_GE(ground, 1) << environment->name();
    EXPECT_GE(obstacles, 1) << environment->name();
  }
}

// The threat of a level: hit points the squad must take from its enemies.
float Threat(const PlayerManager::LevelData& level, const GameProfile& profile) {
  // Neither lookup is checked for null here: the caller must first assert that both the enemy kind
  // and the boss kind of the level have a template.
  const Enemy* kind = GameProfile::FindTemplate(profile.Npc, level.EnemyType, "Npc")->GetComponent<Enemy>();
  const Enemy* boss = GameProfile::FindTemplate(profile.Npc, level.bossType, "Npc")->GetComponent<Enemy>();
  float threat = 0;
  for (std::size_t b = 0; b < level.batchData.size(); ++b) {
    const PlayerManager::batch& batch = level.batchData[b];
    for (std::size_t w = 0; w < batch.waves.size(); ++w) {
      // The boss stands in the first wave of the batch with index 4, and a wave of a boss batch is
      // a single unit whatever number is written. Waves {5, 5, 5} with a boss at index 4 thus add
      // one boss Hp plus two ordinary Hp, while waves {3, 2} in an ordinary batch add five
      // ordinary Hp.
      const bool bossWave = b == 4 && w == 0;
      const int count = batch.boss != -1 ? 1 : batch.waves[w];
      threat += static_cast<float>(count * (bossWave ? boss : kind)->EnemyData.Hp);
    }
  }
  return threat;
}

// The environments differ in how hard they make a level, so the table is
// tuned to a curve of win rates measured by qv-balance (docs/balance-after.png)
// rather than to a threat that rises from each level to the next: the threat
// rises from one visit of an environment to the next.
TEST_F(ContentTest, TheLevelTableRisesInDifficultyAndBossesOpenTheFifthBatch) {
  ASSERT_NE(profile, nullptr);
  ASSERT_NE(table, nullptr);
  ASSERT_GE(table->levelDatas.size(), 20u);
  const std::size_t environments = profile->scene.size();
  // With no environments the comparison below would set each level against itself and fail with a
  // misleading message.
  ASSERT_GE(environments, 1u);
  std::vector<float> threats;
  int lastSquad = 0;
  for (std::size_t i = 0; i < table->levelDatas.size(); ++i) {
    const PlayerManager::LevelData& level = table->levelDatas[i];
    EXPECT_EQ(level.LevelID, static_cast<int>(i) + 1);
    EXPECT_NE(Find(profile->Bastion, static_cast<int>(level.KingType)), nullptr) << level.LevelID;
    EXPECT_NE(Find(profile->player, static_cast<int>(level.PlayerType)), nullptr) << level.LevelID;
    ASSERT_NE(Find(profile->Npc, static_cast<int>(level.EnemyType)), nullptr) << level.LevelID;
    ASSERT_NE(Find(profile->Npc, static_cast<int>(level.bossType)), nullptr) << level.LevelID;
    EXPECT_GE(level.playerNumber, lastSquad) << level.LevelID;
    threats.push_back(Threat(level, *profile));
    // Levels that share an environment lie this many entries apart. With three environments, level
    // 4 (i = 3) is compared with level 1 (i = 0). The condition also keeps the unsigned
    // subtraction from wrapping round on the first visits.
    if (i >= environments) {
      EXPECT_GT(threats[i], threats[i - environments]) << level.LevelID;
    }
    lastSquad = level.playerNumber;
    for (std::size_t b = 0; b < level.batchData.size(); ++b) {
      const PlayerManager::batch& batch = level.batchData[b];
      // A boss must be set at index 4 and nowhere else, which is also what Threat assumes when it
      // picks the boss by index alone.
      EXPECT_EQ(batch.boss != -1, b == 4) << level.LevelID << " batch " << b;
      EXPECT_FALSE(batch.waves.empty()) << level.LevelID << " batch " << b;
    }
    // From level 5 on there are exactly five batches, so with the check above each of these levels
    // has a boss batch. Earlier levels may be shorter.
    if (level.LevelID >= 5) {
      EXPECT_EQ(level.batchData.size(), 5u) << level.LevelID;
    }
  }
  EXPECT_EQ(Errors(), 0);
}

}  // namespace

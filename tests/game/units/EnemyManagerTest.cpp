/*
 * Checks how EnemyManager places waves in rings, starts the march, books kills and strikes enemies
 * down in bulk. The ring layout is tested on its own first; the battle tests then load a level
 * from JSON and start it, after which the first wave is already standing. Enemies hold their place
 * until Enemy::mStart is set. Kills feed the count and the gold, and clearing a wave brings on the
 * next.
 */
#include <gtest/gtest.h>

#include "game/units/Bastion.h"
#include "platform/core/Time.h"
#include "tests/game/battle/BattleFixture.h"

namespace {

// Collects the first places of one layout. The layout remembers where it is between calls, so the
// places depend on their order; the ring number that Next writes is not needed here.
std::vector<Vector3> Ring(int count, Vector3 start, float spacing) {
  EnemyManager::RingLayout layout(start, spacing);
  std::vector<Vector3> out;
  int ring = 0;
  for (int i = 0; i < count; ++i) out.push_back(layout.Next(ring));
  return out;
}

TEST(RingLayoutTest, WavesOfOneFiveAndThirteen) {
  // The start is the first place. Four more follow at distance 3 and 90 degrees apart, then eight
  // at distance 6 and 45 degrees apart: 1 + 4 + 8 = 13.
  const Vector3 S{0, 0.006f, 17};
  const Vector3 out = Vector3::Normalize(S);
  EXPECT_EQ(Ring(1, S, 3), std::vector<Vector3>{S});

  const auto five = Ring(5, S, 3);
  for (int k = 0; k < 4; ++k)
    EXPECT_EQ(five[1 + k], S + Quaternion::AngleAxis(90.0f * k, Vector3::up) * (out * 3)) << k;
  EXPECT_EQ(five[1], S + out * 3) << "slot 0 lies away from the origin";

  const auto thirteen = Ring(13, S, 3);
  for (int k = 0; k < 8; ++k)
    EXPECT_EQ(thirteen[5 + k], S + Quaternion::AngleAxis(45.0f * k, Vector3::up) * (out * 6)) << k;
}

TEST(RingLayoutTest, FromEnemy510OnEveryEnemyStandsOnOnePoint) {
  const auto many = Ring(520, {0, 0, 17}, 1);
  // The test's name counts from one, so enemy 510 is index 509. A centre with rings doubling from
  // 4 to 256 would hold exactly 509 places, indices 0 to 508.
  for (int i = 510; i < 520; ++i) EXPECT_EQ(many[i], many[509]) << i;
  EXPECT_NE(many[508], many[509]);
}

using EnemyManagerTest = BattleTest;

TEST_F(EnemyManagerTest, AWaveSpawnsInRingsNamedByRingAndAimedAtTheBastion) {
  LoadBattle({LevelJson(1, 0, {Waves({13})})});
  StartLevel();
  ASSERT_EQ(enemies().size(), 13u);
  EXPECT_EQ(enemies()[0]->transform().position(), EnemyManager::mStartPos);
  EXPECT_EQ(enemies()[0]->name(), "0");
  // Index 4 is the last of ring 1 (indices 1 to 4) and index 12 the last of ring 2 (5 to 12); the
  // enemy's name is its ring number.
  EXPECT_EQ(enemies()[4]->name(), "1");
  EXPECT_EQ(enemies()[12]->name(), "2");
  EXPECT_NEAR(Vector3::Distance(enemies()[12]->transform().position(), EnemyManager::mStartPos), 2, 1e-4f)
      << "ring 2 at 2 x SortingDensity";
  for (const Ref<Enemy>& e : enemies()) EXPECT_EQ(e->BastionTarget, director().Bastion);
  EXPECT_TRUE(director().TipWavePos);
}

TEST_F(EnemyManagerTest, EnemiesWaitFacingTheBastionUntilTheSquadIsInPlace) {
  LoadBattle({LevelJson(1, 0, {Waves({1})})});
  StartLevel();
  Enemy& enemy = *enemies()[0];
  const Vector3 start = enemy.transform().position();
  runtime->RunFor(1);
  EXPECT_EQ(enemy.transform().position(), start);
  const Vector3 toBastion = Vector3::Normalize(director().Bastion->transform().position() - start);
  // A dot product of 1 between two unit vectors means that they point the same way.
  EXPECT_NEAR(Vector3::Dot(enemy.transform().forward(), toBastion), 1, 1e-4f);
  EXPECT_FALSE(Enemy::isGo);
}

TEST_F(EnemyManagerTest, AnEnemyStopsAtItsRangeInTheGroundPlaneAndHitsTheBastion) {
  LoadBattle({LevelJson(1, 0, {Waves({1})})});
  StartLevel();
  // Raising the bastion to y = 1 makes the flat and the spatial distance differ, so the test
  // notices if height enters the range check.
  director().Bastion->transform().SetPosition({0, 1, -10});  // the point stands above the ground
  Enemy& enemy = *enemies()[0];
  Enemy::mStart = true;
  runtime->RunFor(8);
  EXPECT_TRUE(Enemy::isGo);
  const Vector3 at = enemy.transform().position();
  EXPECT_NEAR(at.y, 0.006f, 1e-5f) << "it marches at its own height";
  EXPECT_LT(Vector3::Distance({0, at.y, -10}, at), 1.5f);
  // The enemy halts in the first frame that finds it inside 1.5, so at speed 5 it can overshoot by
  // at most one frame's step of 5 / 60, about 0.083.
  EXPECT_GT(Vector3::Distance({0, at.y, -10}, at), 1.5f - 5 * (1.0f / 60));
  EXPECT_LT(director().bastion->CurrHp, 100) << "blows of 5 once a second";
}

TEST_F(EnemyManagerTest, EveryKillPaysItsRewardAndFillsTheKillCount) {
  LoadBattle({LevelJson(1, 0, {Waves({3}), Waves({1}, 12)})});
  StartLevel();
  enemies()[1]->Damege_atk(nullptr, 100);
  EXPECT_EQ(director().EnemyManager_->killCount, 1);
  EXPECT_EQ(director().PlayerData.gold, 110);
  Enemy& booked = *enemies()[0];
  director().EnemyManager_->RemoveNpc(booked);
  director().EnemyManager_->RemoveNpc(booked);  // the same enemy again: booked once
  // The hit counted one and the first removal another; the repeated removal must leave the count
  // at 2.
  EXPECT_EQ(director().EnemyManager_->killCount, 2);
}

TEST_F(EnemyManagerTest, ADecreaseThatOutlastsTheWaveStrikesTheNextWave) {
  LoadBattle({LevelJson(1, 0, {Waves({2, 3})})});
  StartLevel();
  // Two of the three strikes use up the first wave, and the third falls on the wave of 3, leaving
  // 2 enemies.
  director().EnemyManager_->DecreaseEnemy(3, EnemyManager::mStartPos);
  EXPECT_EQ(enemies().size(), 2u) << "two killed, the next wave of 3 spawned and its first struck";
  EXPECT_EQ(director().EnemyManager_->killCount, 3);
}

TEST_F(EnemyManagerTest, ADecreaseStrikesTheNearestAndAToughEnemyAgain) {
  LoadBattle({LevelJson(1, 0, {Waves({5})})});
  StartLevel();
  Enemy& tough = *enemies()[3];
  // With 15000 health the enemy survives one strike but not two. It stands at the very point
  // given, so it stays the nearest and takes the second strike too.
  tough.Hp = tough.CurrHp = 15000;
  director().EnemyManager_->DecreaseEnemy(2, tough.transform().position());
  EXPECT_EQ(tough.CurrHp, 0) << "struck twice";
  EXPECT_EQ(enemies().size(), 4u);
}

TEST_F(EnemyManagerTest, AGatesGroupHasPassedAGateAndSpawnsNearItsPoint) {
  LoadBattle({LevelJson(1, 0, {Waves({1})})});
  StartLevel();
  director().EnemyManager_->CreateEnemy(4, Vector3{5, 2, 3}, MyEnemy::EnemyType::Enemy0);
  ASSERT_EQ(enemies().size(), 5u);
  const Vector3 first = enemies()[1]->transform().position();
  // The given height of 2 is replaced by 0.006, and x may be shifted by -1, which leaves two valid
  // places for the first of the group.
  EXPECT_TRUE(first == Vector3(5, 0.006f, 3) || first == Vector3(4, 0.006f, 3));
  // Index 0 is the level's own enemy, so the loop starts at 1; the flag tells the gate's group
  // from the regular wave.
  for (std::size_t i = 1; i < 5; ++i) EXPECT_TRUE(enemies()[i]->mTriggerDoor);
  EXPECT_FALSE(enemies()[0]->mTriggerDoor);
}

TEST_F(EnemyManagerTest, AnEnemyWithoutFirstRecordUsesTheSecond) {
  LoadBattle({LevelJson(1, 0, {Waves({1}, 12)}, 5, 11)});
  director().levelIndex = -1;
  director().EnemyManager_->CreateEnemy(1, MyEnemy::EnemyType::Enemy_Boss0);
  ASSERT_EQ(enemies().size(), 1u);
  EXPECT_EQ(enemies()[0]->Hp, 200);
  EXPECT_EQ(enemies()[0]->StopDir, 2);
  EXPECT_EQ(enemies()[0]->attackTime, 0.75f) << "half of the second record's AtkTime";
}

}  // namespace

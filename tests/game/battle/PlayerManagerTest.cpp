/*
 * Steps a running battle frame by frame to see which targets the director hands out and when it
 * shows the tip. Units are placed by hand between steps, and a single Step is enough for a new
 * choice of target to be seen.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "tests/game/battle/BattleFixture.h"

namespace {

class PairingTest : public BattleTest {
 protected:
  // One warrior at the origin; the level's two enemies placed by hand.
  void SetUpFight() {
    LoadBattle({LevelJson(1, 1, {Waves({2})})});
    WaitForSquad();
    StartLevel();
    warrior = players()[0].Get();
    warrior->transform().SetPosition({0, 0, 0});
    // Warriors must not strike, or a kill would change the list of enemies in the middle of a
    // check.
    warrior->time = -100;  // no blows: only the choice of target is looked at
  }
  void Place(std::size_t enemy, Vector3 at) { enemies()[enemy]->transform().SetPosition(at); }
  Player* warrior = nullptr;
};

TEST_F(PairingTest, AWarriorKeepsItsLivingTargetAndTakesTheNextInTheFrameItDies) {
  SetUpFight();
  // Held as references because positions in the list can shift once an enemy dies.
  Ref<Enemy> first = enemies()[0], second = enemies()[1];
  Place(0, {1.5f, 0, 0});
  Place(1, {10, 0, 0});
  runtime->Step();
  ASSERT_EQ(warrior->Target, &first->gameObject());
  Place(1, {0.5f, 0, 0});
  runtime->Step();
  EXPECT_EQ(warrior->Target, &first->gameObject()) << "a closer enemy does not take over";
  first->Damege_atk(nullptr, 1000);
  runtime->Step();
  EXPECT_EQ(warrior->Target, &second->gameObject()) << "retargeted in the next pairing";
}

TEST_F(PairingTest, AWarriorWithoutTargetTakesTheLastListedEnemyInRange) {
  SetUpFight();
  Place(0, {1, 0, 0});
  // The enemy at 1.5 is farther than the one at 1 but comes later in the list, so list order
  // decides and not distance.
  Place(1, {1.5f, 0, 0});
  runtime->Step();
  EXPECT_EQ(warrior->Target, &enemies()[1]->gameObject());
  EXPECT_EQ(enemies()[0]->Target, &warrior->gameObject()) << "enemies choose by the same rule";
}

TEST_F(PairingTest, TheTipShowsTheLivingEnemiesUntilOneMarchingEnemyIsSeen) {
  // A squad of zero keeps the waiting enemies from being fought.
  LoadBattle({LevelJson(1, 0, {Waves({3})})});
  GameObject& tip = GameObject::Create("Tip");
  tip.SetActive(false);
  director().TipUI = tip;
  runtime->Step();
  EXPECT_FALSE(tip.activeSelf()) << "no enemies: hidden";
  StartLevel();
  runtime->RunFrames(3);
  EXPECT_TRUE(tip.activeSelf()) << "waiting enemies in view keep the tip";
  ASSERT_TRUE(director().Tiptarget);
  Enemy::mStart = true;
  // Hiding takes two frames: the first step drops the tip's position, and the next one switches
  // the tip off.
  runtime->Step();
  EXPECT_FALSE(director().TipWavePos);
  runtime->Step();
  EXPECT_FALSE(tip.activeSelf());
}

}  // namespace

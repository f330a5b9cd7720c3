/*
 * Checks what traps do to units and how they move. The kill tests start a wave, put a trap on a
 * trigger box and move units into it, then read hit points, kills and gold. The motion tests need
 * no battle: they put a trap on a bare object, set its public fields before the first step and
 * compare the angle after a given game time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "game/props/RoratePlatfomTrap.h"
#include "game/props/RotateTrap.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/game/props/PropsFixture.h"

namespace {

using TrapTest = PropsTest;

// The signed angle of a rotation about z alone, in (-180, 180].
float AngleAboutZ(const Transform& t) {
  // Euler angles come back from 0 to 360, so a swing to -30 reads as 330 and is turned back into
  // -30.
  const float z = t.localEulerAngles().z;
  return z > 180 ? z - 360 : z;
}

TEST_F(TrapTest, EveryKindOfTrapKillsTheEnemiesThatTouchIt) {
  StartWave(3);
  GameObject& plain = TriggerBox("Trap", {20, 0, 0});
  plain.AddComponent<Trap>();
  GameObject& pendulum = TriggerBox("Pendulum", {-20, 0, 0});
  pendulum.AddComponent<Game::RotateTrap>();
  GameObject& spinner = TriggerBox("Spinner", {0, 0, -20});
  spinner.AddComponent<Game::RoratePlatfomTrap>();
  // A copy, because killed enemies leave the live list and the indexes below would then point at
  // the wrong ones.
  const std::vector<Ref<Enemy>> wave = enemies();
  const int gold = director().PlayerData.gold;
  MoveInto(*wave[0], plain);
  MoveInto(*wave[1], pendulum);
  MoveInto(*wave[2], spinner);
  for (const Ref<Enemy>& enemy : wave) EXPECT_EQ(enemy->CurrHp, 0);
  EXPECT_EQ(director().EnemyManager_->killCount, 3);
  // Three kills at the reward of 10 set in the fixture's enemy asset. Only the gain is compared,
  // so gold held before does not matter.
  EXPECT_EQ(director().PlayerData.gold - gold, 30);
}

TEST_F(TrapTest, AnEnemyAbove10000HitPointsSurvivesWeakened) {
  StartWave(2);
  GameObject& trap = TriggerBox("Trap", {20, 0, 0});
  trap.AddComponent<Trap>();
  Enemy& exact = *enemies()[0];
  // Both enemies are picked before the first one dies, since the list shrinks after that.
  Enemy& tough = *enemies()[1];
  // A trap takes off 10000 points at most: 10000 falls to 0 and 10001 to 1, so only the second
  // enemy is still listed at the end.
  Toughen(exact, 10000);
  Toughen(tough, 10001);
  MoveInto(exact, trap);
  MoveInto(tough, trap);
  EXPECT_EQ(exact.CurrHp, 0);
  EXPECT_EQ(tough.CurrHp, 1);
  EXPECT_EQ(enemies().size(), 1u);
}

TEST_F(TrapTest, WarriorsAreNotHarmed) {
  StartWave(1, 1);
  GameObject& trap = TriggerBox("Trap", {20, 0, 0});
  trap.AddComponent<Trap>();
  Player& warrior = *players()[0];
  MoveInto(warrior, trap);
  EXPECT_EQ(warrior.CurrHp, warrior.Hp);
  EXPECT_EQ(players().size(), 1u);
}

TEST_F(TrapTest, APendulumSwingsFromOneEndToTheOtherPerDuration) {
  GameObject& arm = GameObject::Create("Pendulum");
  auto& trap = arm.AddComponent<Game::RotateTrap>();
  trap.mRotateAxis = {0, 0, 1};
  trap.mRoateAngle = 30;
  trap.mRotateDuration = 2;
  // A step of no time lets the trap take its starting angle without moving on from it.
  runtime->Step(0);
  EXPECT_NEAR(AngleAboutZ(arm.transform()), -30, 1e-3f) << "starts at one end";
  runtime->RunFor(1);
  EXPECT_GT(AngleAboutZ(arm.transform()), -30);
  EXPECT_LT(AngleAboutZ(arm.transform()), 30);
  runtime->RunFor(1);
  EXPECT_NEAR(AngleAboutZ(arm.transform()), 30, 0.1f);
  // This field holds the angle being swung towards, so it has already changed sign when the arm
  // arrives at 30.
  EXPECT_EQ(trap.mCurrentRotateAngle, -30) << "the swing back is under way";
  runtime->RunFor(2);
  EXPECT_NEAR(AngleAboutZ(arm.transform()), -30, 0.1f);
  runtime->RunFor(2);
  EXPECT_NEAR(AngleAboutZ(arm.transform()), 30, 0.1f) << "for ever";
}

TEST_F(TrapTest, APendulumStaysPinnedAndReportsWhatRunsIntoIt) {
  GameObject& arm = GameObject::Create("Pendulum");
  arm.transform().SetPosition({0, 7, 0});
  arm.AddComponent<BoxCollider>().size = {2, 2, 2};
  arm.AddComponent<Game::RotateTrap>();
  runtime->Step();
  // The trap must undo this move on the next step. The comparison is exact, so the old position
  // has to be put back and not merely approached.
  arm.transform().SetPosition({3, 3, 3});
  runtime->Step();
  EXPECT_EQ(arm.transform().position(), (Vector3{0, 7, 0}));

  GameObject& ball = GameObject::Create("Ball");
  ball.transform().SetPosition({0, 7, -4});
  ball.AddComponent<SphereCollider>().radius = 0.5f;
  auto& body = ball.AddComponent<Rigidbody>();
  body.useGravity = false;
  // The gap is 4 less the box's half depth of 1 and the radius of 0.5, so 2.5 units at speed 10
  // take about 0.25 s. The rest of the second would show repeated reports, and just one is wanted.
  body.velocity = {0, 0, 10};
  runtime->RunFor(1);
  EXPECT_EQ(Errors("Ball"), 1);
}

TEST_F(TrapTest, ASpinningPlatformTurnsBySpeedTimesTheStep) {
  GameObject& platform = GameObject::Create("Spinner");
  auto& trap = platform.AddComponent<Game::RoratePlatfomTrap>();
  trap.mRotateAxis = {0, 1, 0};
  trap.mRotateSpeed = 90;
  runtime->RunFor(1);
  // 90 degrees per second for one second. The tolerance takes up the rounding added over many
  // small turns.
  EXPECT_LT(Quaternion::Angle(platform.transform().localRotation(), Quaternion::Euler(0, 90, 0)), 0.1f);
}

}  // namespace

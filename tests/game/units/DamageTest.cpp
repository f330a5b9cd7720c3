/*
 * Checks how PlayerTest units take damage, heal, die and choose a target. Unit creates them at
 * full health with a given attack range, and the tests call Damege_atk and SetTarget directly. A
 * living target is kept whatever the distance, while a dead one is let go once it is more than
 * three attack ranges away. Frames run just where the delayed removal of a dead unit is checked.
 */
#include <gtest/gtest.h>

#include "game/units/PlayerTest.h"
#include "platform/core/GameObject.h"
#include "tests/support/TestRuntime.h"

namespace {

class DamageTest : public RuntimeTest {
 protected:
  // Hp and CurrHp get the same value, so a unit starts full, and AttackDir serves as a distance in
  // world units.
  PlayerTest& Unit(const char* name, Vector3 at, float hp = 50, float range = 2) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(at);
    PlayerTest& unit = go.AddComponent<PlayerTest>();
    unit.Hp = unit.CurrHp = hp;
    unit.AttackDir = range;
    return unit;
  }
};

TEST_F(DamageTest, AnOverkillEndsAtZeroAndTheUnitDiesOnce) {
  PlayerTest& unit = Unit("Unit", {});
  unit.Damege_atk(nullptr, 80);
  EXPECT_EQ(unit.CurrHp, 0);
  EXPECT_FALSE(unit.gameObject().activeSelf());
  Ref<GameObject> body = unit.gameObject();
  // A negative hit would heal a living unit by 30, so a result of 0 shows that death is final.
  unit.Damege_atk(nullptr, -30);
  EXPECT_EQ(unit.CurrHp, 0) << "a dead unit ignores further hits";
  // 1.9 s and then 2.1 s in total bracket the 2 s delay, with room for frame rounding.
  runtime->RunFor(1.9f);
  EXPECT_TRUE(body);
  runtime->RunFor(0.2f);
  EXPECT_FALSE(body) << "destroyed 2 s after death";
}

TEST_F(DamageTest, ANegativeHitHealsButNeverAboveFull) {
  PlayerTest& unit = Unit("Unit", {});
  unit.CurrHp = 40;
  unit.Damege_atk(nullptr, -5);
  EXPECT_EQ(unit.CurrHp, 45);
  // 45 + 30 would be 75; the cap keeps it at 50, and GetHp then returns the share 50 / 50 = 1.
  unit.Damege_atk(nullptr, -30);
  EXPECT_EQ(unit.CurrHp, 50);
  EXPECT_FLOAT_EQ(unit.GetHp(), 1);
}

struct RangeCase {
  float distance;
  bool taken;
};

class TargetRangeTest : public DamageTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(TargetRangeTest, ACandidateIsTakenWithinTheAttackRange) {
  PlayerTest& unit = Unit("Unit", {});
  PlayerTest& other = Unit("Other", {GetParam().distance, 0, 0});
  unit.SetTarget(other.gameObject());
  EXPECT_EQ(unit.Target == &other.gameObject(), GetParam().taken);
  if (GetParam().taken) {
    EXPECT_EQ(unit.targetDamage, &other);
  }
}

// The range is 2 and its edge counts as inside: 2 is taken, 2.01 is not.
INSTANTIATE_TEST_SUITE_P(Distances, TargetRangeTest,
                         ::testing::Values(RangeCase{1, true}, RangeCase{2, true}, RangeCase{2.01f, false}));

TEST_F(DamageTest, ALivingTargetIsKeptHoweverFarItGoes) {
  PlayerTest& unit = Unit("Unit", {});
  PlayerTest& first = Unit("First", {2, 0, 0});
  PlayerTest& closer = Unit("Closer", {0.5f, 0, 0});
  unit.SetTarget(first.gameObject());
  // The second unit is nearer and well within range, so keeping the first shows that distance does
  // not replace a living target.
  unit.SetTarget(closer.gameObject());
  EXPECT_EQ(unit.Target, &first.gameObject());
  first.transform().SetPosition({50, 0, 0});
  unit.SetTarget(closer.gameObject());
  EXPECT_EQ(unit.Target, &first.gameObject()) << "no range test while the target lives";
}

TEST_F(DamageTest, ADeadTargetIsDroppedBeyondThreeRanges) {
  PlayerTest& unit = Unit("Unit", {});
  PlayerTest& target = Unit("Target", {2, 0, 0});
  // At 40 this unit is far outside the range of 2, so it cannot take the place of the dropped
  // target, and Target ends up empty.
  PlayerTest& far = Unit("Far", {40, 0, 0});
  unit.SetTarget(target.gameObject());
  // Health is set directly instead of through a hit, so the target counts as dead but is not
  // switched off or destroyed during the test.
  target.CurrHp = 0;
  target.transform().SetPosition({6, 0, 0});
  unit.SetTarget(far.gameObject());
  EXPECT_EQ(unit.Target, &target.gameObject()) << "exactly three ranges away stays";
  target.transform().SetPosition({6.05f, 0, 0});
  unit.SetTarget(far.gameObject());
  EXPECT_FALSE(unit.Target);
  EXPECT_EQ(unit.targetDamage, &target) << "targetDamage is not cleared";
}

TEST_F(DamageTest, InfoFindsTheDirectHpChildOnly) {
  PlayerTest& unit = Unit("Unit", {});
  // This Hp object is a grandchild of the unit, which a search of the direct children must pass
  // over.
  GameObject& deep = GameObject::Create("Body");
  deep.transform().SetParent(&unit.transform());
  GameObject::Create("Hp").transform().SetParent(&deep.transform());
  unit.info();
  EXPECT_FALSE(unit.HpUIRoot);
  GameObject& hp = GameObject::Create("Hp");
  hp.transform().SetParent(&unit.transform());
  unit.info();
  EXPECT_EQ(unit.HpUIRoot, &hp);
}

}  // namespace

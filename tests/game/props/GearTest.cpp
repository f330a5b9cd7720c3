/*
 * Checks two gear props: one that slides back and forth while it spins, and one that breaks when a
 * warrior touches it. The first is stepped through time and read for position, angle and
 * direction. The second is built as a whole gear, a hidden broken one and a trigger box under one
 * root, and then an enemy and two warriors are moved in one after another.
 */
#include <gtest/gtest.h>

#include "game/props/GearDestory.h"
#include "game/props/GearRotate.h"
#include "tests/game/props/PropsFixture.h"

namespace {

using GearTest = PropsTest;

TEST_F(GearTest, ASlidingGearTurnsAtTheEndsOfItsRangeAndSpinsPerFrame) {
  GameObject& gear = GameObject::Create("Gear");
  auto& slide = gear.AddComponent<GearRotate>();
  slide.rotaSpeed = 3;
  runtime->RunFrames(10);
  EXPECT_NEAR(gear.transform().localEulerAngles().z, 30, 1e-3f) << "3 degrees a frame";
  // Takes off the ten frames already run at 60 a second, so the clock stands at 4 s, when a gear
  // moving one unit a second reaches x = 4.
  runtime->RunFor(4 - 10.0f / 60);
  EXPECT_NEAR(gear.transform().localPosition().x, 4, 0.02f);
  runtime->RunFrames(2);
  EXPECT_EQ(slide.goAndback, -1);
  runtime->RunFor(8);
  EXPECT_NEAR(gear.transform().localPosition().x, -4, 0.05f);
  runtime->RunFrames(2);
  EXPECT_EQ(slide.goAndback, 1);
  EXPECT_GT(gear.transform().localPosition().x, -4.05f);
}

class BreakableGearTest : public PropsTest {
 protected:
  void Build() {
    GameObject& root = GameObject::Create("BreakableGear");
    root.transform().SetPosition({20, 0, 0});
    gear = GameObject::Create("Gear");
    broken = GameObject::Create("BrokenGear");
    gear->transform().SetParent(&root.transform(), false);
    broken->transform().SetParent(&root.transform(), false);
    broken->SetActive(false);
    GameObject& box = TriggerBox("Trigger", root.transform().position());
    box.transform().SetParent(&root.transform());
    trigger = box.AddComponent<GearDestory>();
    trigger->gearObject = gear;
    trigger->brokenGear = broken;
  }
  Ref<GameObject> gear, broken;
  Ref<GearDestory> trigger;
};

TEST_F(BreakableGearTest, TheFirstWarriorBreaksItOnce) {
  StartWave(1, 2);
  Build();
  const GameObject& volume = trigger->gameObject();
  MoveInto(*enemies()[0], volume);
  EXPECT_TRUE(gear) << "enemies do not break it";
  MoveInto(*players()[0], volume);
  EXPECT_FALSE(gear);
  EXPECT_TRUE(broken && broken->activeSelf());
  EXPECT_FALSE(trigger) << "its own object is gone";
  // Hidden by hand, so that a second break would show as the broken gear becoming active again.
  broken->SetActive(false);
  // The trigger's object went with the first break, so the warrior is sent to the broken gear's
  // place instead of the volume.
  MoveInto(*players()[1], *broken);
  EXPECT_FALSE(broken->activeSelf()) << "a second warrior finds nothing to break";
}

}  // namespace

/*
 * Steps a single PlayerTest warrior by hand and reads the result from the dummy's lost hit points,
 * the warrior's place and its state. The fixture builds both units, gives the warrior range 2, one
 * blow per 1.5 s and damage 1, and Run moves the runtime and then the warrior frame by frame.
 * Time::timeScale is shared by the whole process, so the fixture sets it to 1 before and after a
 * test.
 */
#include <gtest/gtest.h>

#include "game/units/PlayerTest.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "tests/support/TestRuntime.h"

namespace {

// A PlayerTest warrior (no squad, no director) against a PlayerTest dummy.
class WarriorStepTest : public RuntimeTest {
 protected:
  WarriorStepTest() {
    Time::timeScale = 1;
    warrior = &Make("Warrior", {});
    warrior->Warrior.AttackDir = 2;
    warrior->Warrior.AtkTime = 1.5f;
    warrior->Warrior.Atk = 1;
    dummy = &Make("Dummy", {2, 0, 0});
    dummy->Hp = dummy->CurrHp = 1000;
    dummy->AttackDir = 0;
    warrior->Info();
    dummy->Info();
    // Set again after Info, so that the 1000 that Blows() subtracts from holds whatever Info
    // writes.
    dummy->Hp = dummy->CurrHp = 1000;
  }
  ~WarriorStepTest() override { Time::timeScale = 1; }
  static PlayerTest& Make(const char* name, Vector3 at) {
    GameObject& go = GameObject::Create(name);
    go.transform().SetPosition(at);
    return go.AddComponent<PlayerTest>();
  }
  // Frames of the fixed step, each followed by the warrior's step.
  void Run(float seconds) {
    for (float t = 0; t < seconds; t += 1.0f / 60) {
      runtime->Step();
      warrior->M_Update();
    }
  }
  // Atk is 1, so a blow costs one hit point and the loss is the number of blows.
  [[nodiscard]] int Blows() const { return static_cast<int>(1000 - dummy->CurrHp); }

  PlayerTest* warrior = nullptr;
  PlayerTest* dummy = nullptr;
};

TEST_F(WarriorStepTest, AttacksAtExactlyItsRangeAtMostOncePerAtkTime) {
  warrior->SetTarget(dummy->gameObject());
  ASSERT_EQ(warrior->Target, &dummy->gameObject());
  // Blows at 1.5 s and 3.0 s give two. A blow in the first frame would make it three, so the
  // warrior must wait out a full AtkTime first.
  Run(3.05f);
  EXPECT_EQ(Blows(), 2) << "one blow every 1.5 s";
  EXPECT_NEAR(Vector3::Dot(warrior->transform().forward(), Vector3::right), 1, 1e-4f) << "it turns to the target";
}

TEST_F(WarriorStepTest, DoesNotAttackSlightlyOutOfRange) {
  warrior->SetTarget(dummy->gameObject());
  dummy->transform().SetPosition({2.01f, 0, 0});
  Run(3.05f);
  EXPECT_EQ(Blows(), 0);
}

TEST_F(WarriorStepTest, NeverAttacksWhileTimeStands) {
  warrior->SetTarget(dummy->gameObject());
  // Run counts its own seconds, so it still makes all its steps while game time stands still.
  Time::timeScale = 0;
  Run(3.05f);
  EXPECT_EQ(Blows(), 0);
}

TEST_F(WarriorStepTest, StillWalksAtExactlyMoveDirAndStopsCloser) {
  GameObject& goal = GameObject::Create("Goal");
  warrior->NavigationPos = goal;
  warrior->MoveDir = 0.5f;
  // 0.5 is exact in a float, so the first round tests equality with MoveDir: the warrior still
  // walks 7/60, about 0.117. At 0.49 it stays put.
  for (const float away : {0.5f, 0.49f}) {
    warrior->transform().SetPosition({});
    goal.transform().SetPosition({0, 0, away});
    Run(1.0f / 60);
    const float moved = warrior->transform().position().z;
    const float expected = away >= 0.5f ? 7.0f / 60 : 0.0f;  // closer than MoveDir: arrived
    EXPECT_NEAR(moved, expected, 1e-5f) << away;
  }
}

TEST_F(WarriorStepTest, AFallenTestWarriorOnlyDies) {
  warrior->Damege_atk(nullptr, 1000);
  EXPECT_EQ(warrior->CurrHp, 0);
  EXPECT_FALSE(warrior->gameObject().activeSelf());
}

}  // namespace

/*
 * Runs moving scenery frame by frame and checks where it ends up: a spinning mill, a bull's
 * swinging parts, a sheep walking to its hay and an animated racer. The tests build their objects
 * on a bare runtime and set the fields directly. The sheep and the racer also depend on static
 * flags, which outlive the runtime, so their tests set them beforehand and clear them afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/battle/GameManager.h"
#include "game/props/Bull.h"
#include "game/props/RaceScripts.h"
#include "game/props/Rotate.h"
#include "game/props/Sheep.h"
#include "platform/animation/Animator.h"
#include "platform/camera/Camera.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/TestRuntime.h"

namespace {

using MovingPropsTest = RuntimeTest;

TEST_F(MovingPropsTest, RotateSpinsAboutTheLocalYAxisPerSecond) {
  GameObject& mill = GameObject::Create("Mill");
  mill.transform().SetLocalEulerAngles({90, 0, 0});
  mill.AddComponent<Rotate>().speed = 45;
  runtime->RunFor(2);
  // 45 degrees a second for 2 s make 90. The spin is multiplied on the right, so it turns about
  // the mill's own y axis, which the tilt has moved away from the world's vertical.
  const Quaternion expected = Quaternion::Euler(90, 0, 0) * Quaternion::AngleAxis(90, Vector3::up);
  EXPECT_LT(Quaternion::Angle(mill.transform().localRotation(), expected), 0.1f);
}

TEST_F(MovingPropsTest, BullPartsSwingBetweenZeroAndTheirAngles) {
  GameObject& bull = GameObject::Create("Bull");
  GameObject& head = GameObject::Create("Head");
  GameObject& tail = GameObject::Create("Tail");
  auto& swinging = bull.AddComponent<Bull>();
  swinging.part01 = head;
  swinging.part02 = tail;
  swinging.speed01 = 600;  // 10 degrees a frame: overshoots 45 by up to a step
  swinging.Angles01 = 45;
  swinging.speed02 = 120;
  swinging.Angles02 = 30;
  float highest = 0;
  int framesBelowZero = 0, longestBelowZero = 0, reversals = 0;
  float lastSpeed = swinging.speed01;
  for (int frame = 0; frame < 120; ++frame) {
    runtime->Step();
    const float y = head.transform().localEulerAngles().y;
    // Euler angles are read here as 0 to 360, so a part that swung to -2 shows 358; this turns it
    // back into -2.
    const float signed_ = y > 180 ? y - 360 : y;
    highest = std::max(highest, signed_);
    // Counts frames in a row: a frame at zero or above starts the count again, and the longest run
    // is kept on the next line.
    framesBelowZero = signed_ < -1e-3f ? framesBelowZero + 1 : 0;
    longestBelowZero = std::max(longestBelowZero, framesBelowZero);
    // The part turns by changing its own speed field, so a value that differs from the last
    // frame's is one reversal.
    if (swinging.speed01 != lastSpeed) ++reversals;
    lastSpeed = swinging.speed01;
  }
  // At 600 / 60 = 10 degrees a frame the part goes from 40 to 50, passing 45 by less than one
  // step. The limit is therefore the angle plus a full step, with a little room for rounding.
  EXPECT_LE(highest, 45 + 10 + 1e-3f) << "turns back on the frame it overshoots";
  EXPECT_GE(highest, 45);
  EXPECT_LE(longestBelowZero, 1) << "never below 0 for more than one frame";
  EXPECT_GE(reversals, 10);
  const float z = tail.transform().localEulerAngles().z;
  // 120 / 60 = 2 degrees a frame allow up to 32 at the top and -2, read as 358, at the bottom.
  EXPECT_TRUE(z <= 30 + 2 + 1e-3f || z >= 358) << "part 02 swings about z: " << z;
  EXPECT_EQ(tail.transform().localEulerAngles().y, 0);
}

class SheepTest : public RuntimeTest {
 protected:
  SheepTest() {
    Sheep::EatSheep = false;
    Sheep::a = 0;
    hay = GameObject::Create("Hay");
    hay->transform().SetPosition({3, 0, 0});
    GameObject& body = GameObject::Create("Sheep");
    body.AddComponent<BoxCollider>();
    rigidbody = body.AddComponent<Rigidbody>();
    // With gravity on, the sheep would fall away from the straight line to the hay and spoil the
    // distance and velocity checks.
    rigidbody->useGravity = false;
    sheep = body.AddComponent<Sheep>();
    sheep->traget = hay;
    sheep->rg = rigidbody;
  }
  ~SheepTest() override {
    Sheep::EatSheep = false;
    Sheep::a = 0;
  }
  Ref<GameObject> hay;
  Ref<Rigidbody> rigidbody;
  Ref<Sheep> sheep;
};

TEST_F(SheepTest, WalksToItsTargetAndIsEatenThere) {
  sheep->moveSpeed = 1;
  runtime->RunFor(1);
  // The hay is 3 away and the speed is 1, so 2 are left after a second. After 2.6 s it is 0.4 and
  // the sheep still walks; by 2.8 s it has been eaten, before the distance would reach zero.
  EXPECT_NEAR(sheep->PToP, 2, 0.02f);
  EXPECT_FALSE(Sheep::EatSheep);
  runtime->RunFor(1.6f);
  ASSERT_TRUE(sheep) << "0.4 left: still walking";
  runtime->RunFor(0.2f);
  EXPECT_FALSE(sheep);
  EXPECT_TRUE(Sheep::EatSheep);
  EXPECT_EQ(Sheep::a, 1);
  EXPECT_EQ(console.Count(LogChannel::Info, "True"), 1);
}

TEST_F(SheepTest, ATapFlicksItTowardTheTarget) {
  GameObject& eye = GameObject::Create("Main Camera");
  eye.SetTag("MainCamera");
  eye.transform().SetPosition({0, 0, -10});
  eye.AddComponent<Camera>();
  runtime->Step();
  // The sheep stands at the origin, so projecting that point gives the pixel where a tap hits it.
  const Vector3 screen = eye.GetComponent<Camera>()->WorldToScreenPoint(Vector3::zero);
  Input::InjectPointer({screen.x, screen.y}, true);
  runtime->Step();
  Input::InjectPointer({screen.x, screen.y}, false);
  EXPECT_EQ(console.Count(LogChannel::Info, "diandaow l "), 1);
  EXPECT_LT(Vector3::Distance(rigidbody->velocity, {3, 0, 0}), 0.01f) << "an impulse of target minus position, mass 1";
}

TEST_F(MovingPropsTest, ARaceFigureFreezesOnceTheChallengeHasFailed) {
  GameObject& figure = GameObject::Create("Racer");
  auto& animator = figure.AddComponent<Animator>();
  figure.AddComponent<RaceScripts>();
  GameManager::isFall = false;
  // Two frames with the flag clear show that the animator runs until the challenge fails, and was
  // not off from the start.
  runtime->RunFrames(2);
  EXPECT_TRUE(animator.enabled());
  GameManager::isFall = true;
  runtime->Step();
  EXPECT_FALSE(animator.enabled());
  GameManager::isFall = false;
}

}  // namespace

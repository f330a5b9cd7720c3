/*
 * Drives CameraFollow frame by frame and checks its glide from an origin pose to the battle
 * position. The fixture sets a one second duration and resets the camera, so each test starts at
 * the origin; StartBattle begins the glide, and mLerp stays true while it runs. A second is 60
 * steps, which is what the frame counts in the tests rest on.
 */
#include <gtest/gtest.h>

#include "game/ui/CameraFollow.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/math/Quaternion.h"
#include "tests/support/TestRuntime.h"

namespace {

class CameraFollowTest : public RuntimeTest {
 protected:
  CameraFollowTest() {
    GameObject& camera = GameObject::Create("Main Camera");
    follow = &camera.AddComponent<CameraFollow>();
    follow->mOriginPos = {0, 18, -14};
    follow->mOriginRotation = {50, 0, 0};
    follow->mDuration = 1;
    // The origin fields have to be filled in before this call, which puts the camera at them.
    follow->ResetCamera();
    runtime->Step();
  }
  [[nodiscard]] Vector3 position() const { return follow->transform().position(); }
  [[nodiscard]] float DistanceToBattle() const { return Vector3::Distance(position(), follow->mBattlePos); }

  CameraFollow* follow = nullptr;
};

TEST_F(CameraFollowTest, GlideClosesInAndEndsExactlyAtTheBattlePosition) {
  const Quaternion origin = follow->transform().rotation();
  follow->StartBattle();
  float last = DistanceToBattle();
  for (int frame = 0; frame < 30; ++frame) {
    runtime->Step();
    EXPECT_LT(DistanceToBattle(), last) << "frame " << frame;
    last = DistanceToBattle();
  }
  EXPECT_TRUE(follow->mLerp) << "half way through the glide";
  // 30 frames covered 0.5 s of the 1 s glide; 0.6 s more passes its end with 0.1 s to spare.
  runtime->RunFor(0.6f);
  EXPECT_FALSE(follow->mLerp);
  EXPECT_EQ(position(), follow->mBattlePos);
  EXPECT_EQ(follow->transform().rotation(), origin) << "the battle pose moves the camera only";
}

TEST_F(CameraFollowTest, ZeroDurationArrivesInTheFirstStep) {
  follow->mDuration = 0;
  follow->StartBattle();
  runtime->Step();
  EXPECT_EQ(position(), follow->mBattlePos);
  EXPECT_FALSE(follow->mLerp);
}

// With no duration and no time step, a progress worked out as time over duration would be 0 / 0. A
// NaN in the position would fail the equality check, as NaN equals nothing.
TEST_F(CameraFollowTest, ZeroDurationWithTimeStoppedStaysFinite) {
  follow->mDuration = 0;
  Time::timeScale = 0;
  follow->StartBattle();
  runtime->Step();
  Time::timeScale = 1;
  EXPECT_EQ(position(), follow->mBattlePos);
}

TEST_F(CameraFollowTest, ResetDuringAGlideRestoresTheOriginPose) {
  follow->StartBattle();
  runtime->RunFrames(20);
  // The glide leaves the rotation alone, so the camera is turned by hand to show that the reset
  // restores that too.
  follow->transform().SetRotation(Quaternion::Euler(0, 90, 0));
  follow->ResetCamera();
  // Further frames give a glide that was not cancelled the chance to move the camera off the
  // origin again.
  runtime->RunFrames(10);
  EXPECT_FALSE(follow->mLerp);
  EXPECT_EQ(position(), Vector3(0, 18, -14));
  EXPECT_LT(Quaternion::Angle(follow->transform().rotation(), Quaternion::Euler(50, 0, 0)), 1e-3f);
}

TEST_F(CameraFollowTest, SecondStartHalfWayContinuesAndTakesAFullDurationMore) {
  follow->StartBattle();
  runtime->RunFrames(30);
  const float halfWay = DistanceToBattle();
  follow->StartBattle();
  runtime->Step();
  EXPECT_LT(DistanceToBattle(), halfWay) << "no jump back to the origin";
  // One step and these 58 make 59 frames, one short of a full second; the two after them make 61,
  // past the end.
  runtime->RunFrames(58);
  EXPECT_TRUE(follow->mLerp) << "59 frames after the second start";
  runtime->RunFrames(2);
  EXPECT_FALSE(follow->mLerp);
  EXPECT_EQ(position(), follow->mBattlePos);
}

}  // namespace

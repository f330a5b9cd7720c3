/*
 * Sets parameters and triggers on an Animator and checks when triggers fire and how its clock
 * runs. A trigger set during a frame stays pending and fires at the end of that frame, and the
 * firing is logged with the frame number. Tests count frames from 1, so the number of steps run so
 * far gives the expected frame.
 */
#include "platform/animation/Animator.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Time.h"
#include "tests/support/TestRuntime.h"

namespace {

using Names = std::vector<std::string>;

// Fires a trigger from its Update, the way game code does.
class Attacker : public Behaviour {
 public:
  Animator* animator = nullptr;
  void Update() override {
    // Set from inside frame 3, so a firing logged for frame 3 proves that triggers are handled
    // after Update.
    if (Time::frameCount == 3) animator->SetTrigger("Attack");
  }
};

class AnimatorTest : public RuntimeTest {
 protected:
  // Must stay above animator, whose initialiser uses it: members are built in the order they are
  // declared.
  GameObject& unit = GameObject::Create("Unit");
  Animator& animator = unit.AddComponent<Animator>();
};

TEST_F(AnimatorTest, KeepsParametersAsSet) {
  EXPECT_FALSE(animator.GetBool("IsRun"));
  animator.SetBool("IsRun", true);
  animator.SetFloat("Speed", 2.5f);
  animator.SetInteger("Combo", 3);
  runtime->RunFrames(2);
  EXPECT_TRUE(animator.GetBool("IsRun"));
  EXPECT_FLOAT_EQ(animator.GetFloat("Speed"), 2.5f);
  EXPECT_EQ(animator.GetInteger("Combo"), 3);
  animator.SetBool("IsRun", false);
  EXPECT_FALSE(animator.GetBool("IsRun"));
}

TEST_F(AnimatorTest, TriggersFireOnceAtTheEndOfTheFrameTheyWereSetIn) {
  unit.AddComponent<Attacker>().animator = &animator;
  runtime->RunFrames(5);
  EXPECT_EQ(animator.TriggersFiredInFrame(3), (Names{"Attack"}));
  ASSERT_EQ(animator.firedTriggers().size(), 1u);
  EXPECT_FALSE(animator.IsTriggerPending("Attack"));
  // Fired in frame 3 and read after frame 5, so two frames of 1/60 s have passed. A trigger that
  // has not fired gives infinity.
  EXPECT_NEAR(animator.TimeSinceTrigger("Attack"), 2 / 60.0f, 1e-5f);
  EXPECT_EQ(animator.TimeSinceTrigger("AttackSlash"), std::numeric_limits<float>::infinity());
}

TEST_F(AnimatorTest, ResetWithdrawsATriggerAndRepeatsFireOnce) {
  animator.SetTrigger("Attack");
  animator.ResetTrigger("Attack");
  animator.SetTrigger("Play");
  // Setting a pending trigger again adds no second firing, and triggers fire in the order they
  // were set.
  animator.SetTrigger("Play");
  animator.SetTrigger("Big");
  runtime->Step();
  EXPECT_EQ(animator.TriggersFiredInFrame(1), (Names{"Play", "Big"}));
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsItsTriggersAndStandsStill) {
  runtime->RunFrames(6);
  const float before = animator.time();
  animator.SetEnabled(false);
  animator.SetTrigger("Play");
  runtime->RunFrames(6);
  EXPECT_TRUE(animator.firedTriggers().empty());
  EXPECT_TRUE(animator.IsTriggerPending("Play"));
  EXPECT_FLOAT_EQ(animator.time(), before);
  animator.SetEnabled(true);
  // Twelve frames have passed, six enabled and six disabled, so the held trigger fires in frame
  // 13.
  runtime->Step();
  EXPECT_EQ(animator.TriggersFiredInFrame(13), (Names{"Play"}));
}

TEST_F(AnimatorTest, TimeFollowsGameTimeAndSpeed) {
  animator.speed = 2;
  // 30 frames are 0.5 s, which at speed 2 make 1.0. The next 30 add nothing as game time stands.
  runtime->RunFrames(30);
  Time::timeScale = 0;
  runtime->RunFrames(30);
  Time::timeScale = 1;
  EXPECT_NEAR(animator.time(), 1.0f, 1e-4f);
}

TEST_F(AnimatorTest, TheLogKeepsTheNewestFirings) {
  // One firing per frame, ten more than the log holds: the oldest ten drop out and the last entry
  // has frame kLogSize + 10.
  for (std::size_t i = 0; i < Animator::kLogSize + 10; ++i) {
    animator.SetTrigger("Attack");
    runtime->Step();
  }
  EXPECT_EQ(animator.firedTriggers().size(), Animator::kLogSize);
  EXPECT_EQ(animator.firedTriggers().back().frame, int(Animator::kLogSize) + 10);
}

TEST_F(AnimatorTest, ClonesKeepTheSpeed) {
  animator.speed = 0.5f;
  EXPECT_FLOAT_EQ(Instantiate(animator).speed, 0.5f);
}

}  // namespace

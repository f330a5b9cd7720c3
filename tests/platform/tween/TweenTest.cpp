/*
 * Runs tweens inside a test runtime that advances by frames of 1/60 s, and looks at the values,
 * callbacks and live tween count after a chosen number of frames. A tween is started by a static
 * function, adjusted by chained setters and then driven by the runtime's frames until it
 * completes, is killed or loses its target. Expected values follow from frames / 60, the duration
 * and the ease, which most tests set to Linear to keep the sums simple.
 */
#include "platform/tween/Tween.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/TestRuntime.h"

namespace {

class TweenTest : public RuntimeTest {
 protected:
  // timeScale is static, so a test that stops or speeds up time would otherwise affect the next
  // one.
  ~TweenTest() override { Time::timeScale = 1; }
  std::size_t Active() { return runtime->Service<TweenManager>().activeCount(); }
};

TEST_F(TweenTest, RunsForItsDurationWithTheDefaultEase) {
  float value = -1;
  int completions = 0;
  Ref<Tween> tween = Tween::Float(0, 10, 0.5f, [&](float v) { value = v; }).OnComplete([&] { ++completions; });
  EXPECT_EQ(tween->ease(), Ease::OutQuad);
  runtime->RunFrames(15);  // 0.25 s: halfway, OutQuad gives 0.75
  EXPECT_NEAR(value, 7.5f, 1e-3f);
  // Frame 29 of 30: not complete yet, and the reference still holds.
  runtime->RunFrames(14);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(tween);
  runtime->RunFrames(1);  // 30 frames of 1/60 s
  EXPECT_FLOAT_EQ(value, 10);
  EXPECT_EQ(completions, 1);
  // The reference turns false once the tween completes, so holding one does not keep a finished
  // tween alive.
  EXPECT_FALSE(tween);
  runtime->RunFrames(5);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, FadesAnImageAfterItsDelayFromTheAlphaItHasThen) {
  Image& mask = GameObject::Create("Mask").AddComponent<Image>();
  Tween::Fade(mask, 0, 1).SetEase(Ease::Linear).SetDelay(0.5f);
  runtime->RunFrames(15);
  EXPECT_FLOAT_EQ(mask.color.a, 1);
  mask.color.a = 0.8f;  // still in the delay: this is the start value
  // 15 frames use up the rest of the delay and 30 cover half of the one second fade: 0.8 * 0.5 =
  // 0.4. A start value taken at creation would give 0.5.
  runtime->RunFrames(15 + 30);
  EXPECT_NEAR(mask.color.a, 0.4f, 1e-4f);
  runtime->RunFrames(30);
  EXPECT_FLOAT_EQ(mask.color.a, 0);
  EXPECT_EQ(Active(), 0u);
}

TEST_F(TweenTest, GameTimeTweensWaitWhileTimeIsStoppedUnlessUnscaled) {
  float game = 0;
  float real = 0;
  Tween::Float(0, 1, 1, [&](float v) { game = v; }).SetEase(Ease::Linear);
  // SetUpdate(true) makes the tween follow real time instead of game time.
  Tween::Float(0, 1, 1, [&](float v) { real = v; }).SetEase(Ease::Linear).SetUpdate(true);
  Time::timeScale = 0;
  runtime->RunFrames(30);
  EXPECT_FLOAT_EQ(game, 0);
  EXPECT_NEAR(real, 0.5f, 1e-4f);
  Time::timeScale = 2;
  // A quarter of a real second: at scale 2 the game tween gains 0.5, while the other goes from 0.5
  // to 0.75.
  runtime->RunFrames(15);
  EXPECT_NEAR(game, 0.5f, 1e-4f);
  EXPECT_NEAR(real, 0.75f, 1e-4f);
}

TEST_F(TweenTest, IntTweenReportsRoundedStepsAndEndsExactly) {
  std::vector<int> seen;
  Tween::Int(0, 7, 0.1f, [&](int v) { seen.push_back(v); }).SetEase(Ease::Linear);
  runtime->RunFrames(6);
  // 6 steps of 1/60 s over 0.1 s: 7/6, 14/6, ... rounded half to even.
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 4, 5, 6, 7}));
}

TEST_F(TweenTest, LocalRotationTakesTheShortestArc) {
  GameObject& pendulum = GameObject::Create("Pendulum");
  pendulum.transform().SetLocalEulerAngles({0, 0, -30});
  Tween::LocalRotate(pendulum.transform(), {0, 0, 30}, 1).SetEase(Ease::Linear);
  runtime->RunFrames(30);
  // Rotations are compared by the angle between them, because the same rotation can be written
  // with different Euler angles.
  EXPECT_NEAR(Quaternion::Angle(pendulum.transform().localRotation(), Quaternion::identity), 0, 0.01f);
  runtime->RunFrames(30);
  EXPECT_NEAR(Quaternion::Angle(pendulum.transform().localRotation(), Quaternion::Euler(0, 0, 30)), 0, 0.01f);

  // From 350 to 10 degrees of yaw goes through 0, not through 180.
  GameObject& turret = GameObject::Create("Turret");
  turret.transform().SetLocalEulerAngles({0, 350, 0});
  Tween::LocalRotate(turret.transform(), {0, 10, 0}, 1).SetEase(Ease::Linear);
  runtime->RunFrames(30);
  EXPECT_NEAR(Quaternion::Angle(turret.transform().localRotation(), Quaternion::identity), 0, 0.01f);
}

TEST_F(TweenTest, DiesSilentlyWithItsTarget) {
  Image& mask = GameObject::Create("Mask").AddComponent<Image>();
  Text& gold = GameObject::Create("Gold").AddComponent<Text>();
  int completions = 0;
  int updates = 0;
  Tween::Fade(mask, 0, 1).OnComplete([&] { ++completions; });
  // This tween knows just a setter function, so SetTarget is what ties its life to the text.
  // Without it the function would go on writing to a destroyed object.
  Tween::Int(0, 100, 1, [&](int v) { gold.text = std::to_string(v); })
      .SetTarget(gold)
      .OnUpdate([&] { ++updates; });
  runtime->RunFrames(10);
  EXPECT_EQ(updates, 10);
  Object::DestroyImmediate(&mask.gameObject());
  Object::DestroyImmediate(&gold.gameObject());
  // Runs past the end of both one second tweens, so a late completion would show.
  runtime->RunFrames(60);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(updates, 10);
  EXPECT_EQ(Active(), 0u);
}

TEST_F(TweenTest, KillStopsOrCompletesAndKillAllFindsTheTarget) {
  GameObject& prop = GameObject::Create("Prop");
  int completions = 0;
  Ref<Tween> slide = Tween::LocalMove(prop.transform(), {10, 0, 0}, 1).OnComplete([&] { ++completions; });
  runtime->RunFrames(6);
  // Stops in place and does not call the completion; the count of 1 further down depends on that.
  Tween::Kill(slide);
  EXPECT_FALSE(slide);
  const Vector3 stopped = prop.transform().localPosition();
  runtime->RunFrames(6);
  EXPECT_EQ(prop.transform().localPosition(), stopped);

  Tween::Move(prop.transform(), {0, 5, 0}, 1).OnComplete([&] { ++completions; });
  Tween::LocalRotate(prop.transform(), {0, 90, 0}, 1);
  Tween::Float(0, 1, 1, [](float) {});
  // With true the tweens jump to their end values and complete. The two on this transform are
  // counted; the Float tween has no target and stays as the one still active.
  EXPECT_EQ(Tween::KillAll(prop.transform(), true), 2);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(prop.transform().position(), Vector3(0, 5, 0));
  EXPECT_EQ(Active(), 1u);
}

TEST_F(TweenTest, CompletionMayStartTheNextTween) {
  GameObject& trap = GameObject::Create("Trap");
  std::vector<int> swings;
  // Held in a named function so that it can start itself again. The side is copied into the
  // completion, because the parameter is gone by the time that runs.
  std::function<void(int)> swing = [&](int side) {
    Tween::LocalRotate(trap.transform(), {0, 0, 30.0f * side}, 0.5f).OnComplete([&, side] {
      swings.push_back(Time::frameCount);
      swing(-side);
    });
  };
  swing(1);
  runtime->RunFrames(62);
  // Each swing lasts 30 frames; the next one moves from the frame after
  // (frames 31 to 60).
  EXPECT_EQ(swings, (std::vector<int>{30, 60}));
}

}  // namespace

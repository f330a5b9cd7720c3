/*
 * Steps a test runtime at 60 frames a second and checks particle counts, positions and play state
 * against figures worked out by hand. MakeEffect builds the common effect, and each case changes a
 * few fields before running frames, emitting directly or calling Simulate. With one particle
 * emitted per frame and a life of 30 frames, a count mostly tells how many frames have passed.
 */
#include "platform/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Time.h"
#include "tests/support/TestRuntime.h"

namespace {

class ParticleSystemTest : public RuntimeTest {
 protected:
  // The time scale is static, so a test that pauses the game would otherwise freeze the ones after
  // it.
  ~ParticleSystemTest() override { Time::timeScale = 1; }

  // A burst effect: 60 particles a second for 1 s, each living 0.5 s.
  ParticleSystem& MakeEffect(const std::string& name, bool playOnAwake = true) {
    GameObject& go = GameObject::Create(name);
    // Kept inactive while the fields are set, so that playing on awake starts with these values
    // and not the defaults.
    go.SetActive(false);
    auto& effect = go.AddComponent<ParticleSystem>();
    effect.duration = 1;
    effect.loop = false;
    effect.emissionRate = 60;
    effect.startLifetime = 0.5f;
    effect.startSpeed = 2;
    effect.playOnAwake = playOnAwake;
    go.SetActive(true);
    return effect;
  }
};

TEST_F(ParticleSystemTest, EmitsAtItsRateAndEndsAfterItsDuration) {
  ParticleSystem& effect = MakeEffect("Heal");
  EXPECT_TRUE(effect.isPlaying());
  runtime->RunFrames(15);  // 0.25 s: one particle per frame, none has died yet
  EXPECT_EQ(effect.particleCount(), 15);
  runtime->RunFrames(45);  // 1 s: emission over, the last 0.5 s of particles alive
  EXPECT_FALSE(effect.isEmitting());
  EXPECT_TRUE(effect.isPlaying());
  // 60 a second times 0.5 s of life leaves 30; the margin of 1 allows for rounding at the edge of
  // a lifetime.
  EXPECT_NEAR(effect.particleCount(), 30, 1);
  runtime->RunFrames(31);
  EXPECT_EQ(effect.particleCount(), 0);
  EXPECT_FALSE(effect.isPlaying());
}

TEST_F(ParticleSystemTest, ParticlesMoveOutAlongTheConeAndFall) {
  ParticleSystem& effect = MakeEffect("Spray", false);
  // With no spread the particles fly straight along z: 2 units a second for 0.1 s adds 0.2.
  effect.shapeAngle = 0;
  effect.gravityModifier = 1;
  effect.transform().SetPosition({1, 2, 3});
  effect.Emit(3);
  EXPECT_EQ(effect.particleCount(), 3);
  EXPECT_FALSE(effect.isPlaying());
  runtime->RunFrames(6);  // 0.1 s
  for (const ParticleSystem::Particle& p : effect.particles()) {
    EXPECT_NEAR(p.position.z, 3 + 0.2f, 1e-4f);
    EXPECT_LT(p.position.y, 2.0f);
    // Gravity of 9.81 over 0.1 s gives -0.981.
    EXPECT_NEAR(p.velocity.y, -0.981f, 1e-3f);
  }
  effect.maxParticles = 4;
  effect.Emit(5);
  // 3 alive plus 5 asked for stops at the limit of 4.
  EXPECT_EQ(effect.particleCount(), 4);
  effect.Clear();
  EXPECT_EQ(effect.particleCount(), 0);
}

TEST_F(ParticleSystemTest, StopEndsEmissionAndPlayStartsAgain) {
  ParticleSystem& effect = MakeEffect("Smoke");
  effect.loop = true;
  runtime->RunFrames(10);
  effect.Stop();
  EXPECT_FALSE(effect.isPlaying());
  runtime->RunFrames(10);
  // Stop keeps living particles: the oldest has lived about 20 of its 30 frames.
  EXPECT_EQ(effect.particleCount(), 10);
  effect.Play();
  EXPECT_FLOAT_EQ(effect.time(), 0);
  runtime->RunFrames(120);
  EXPECT_TRUE(effect.isPlaying());
  // 2 s is past the 1 s duration, so only looping keeps the count at its steady 60 * 0.5 = 30.
  EXPECT_EQ(effect.particleCount(), 30);
}

TEST_F(ParticleSystemTest, GameTimeSystemsPauseWithTheGameUnlessUnscaled) {
  ParticleSystem& game = MakeEffect("Game");
  ParticleSystem& real = MakeEffect("Real");
  real.useUnscaledTime = true;
  Time::timeScale = 0;
  runtime->RunFrames(10);
  EXPECT_EQ(game.particleCount(), 0);
  EXPECT_EQ(real.particleCount(), 10);
}

TEST_F(ParticleSystemTest, SimulateAdvancesAtOnceWithOrWithoutChildren) {
  ParticleSystem& parent = MakeEffect("Parent", false);
  ParticleSystem& child = MakeEffect("Child", false);
  child.transform().SetParent(&parent.transform(), false);

  parent.Simulate(0.25f, true, true);
  EXPECT_EQ(parent.particleCount(), 15);
  EXPECT_EQ(child.particleCount(), 15);
  EXPECT_TRUE(parent.isPlaying());

  // While the game is paused a real-time driver advances the system alone.
  Time::timeScale = 0;
  for (int frame = 0; frame < 15; ++frame) {
    parent.Simulate(1 / 60.0f, false, false);
    // At time scale 0 this step adds nothing, so the 15 Simulate calls alone move the parent from
    // 0.25 s to 0.5 s.
    runtime->Step();
  }
  EXPECT_NEAR(parent.particleCount(), 30, 1);
  EXPECT_EQ(child.particleCount(), 15);
  EXPECT_NEAR(parent.time(), 0.5f, 1e-4f);

  parent.Simulate(0.1f);  // restart: cleared and played from the start
  // 60 * 0.1 = 6 new particles, and by default the children restart too.
  EXPECT_EQ(parent.particleCount(), 6);
  EXPECT_NEAR(child.time(), 0.1f, 1e-4f);
}

TEST_F(ParticleSystemTest, SeededSystemsRepeatAndClonesKeepTheirFields) {
  ParticleSystem& a = MakeEffect("A", false);
  a.randomSeed = 7;
  a.startColor = Color::red;
  // Cloned after the seed is set and before either emits, so both draw the same first particle.
  ParticleSystem& b = Instantiate(a);
  a.Emit(1);
  b.Emit(1);
  EXPECT_EQ(b.startColor, Color::red);
  EXPECT_FLOAT_EQ(b.emissionRate, 60);
  EXPECT_EQ(a.particles()[0].velocity, b.particles()[0].velocity);
}

}  // namespace

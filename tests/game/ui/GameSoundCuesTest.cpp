// GameSound's cues on the packaged content: gates and traps spaced apart, the
// trap's effect where it hit, the stings, and silence while muted.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "framework/audio/Audio.h"
#include "framework/audio/SfxUtility.h"
#include "game/ui/GameSound.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneManager.h"
#include "platform/storage/Prefs.h"
#include "tests/game/e2e/GameSceneFixture.h"

namespace {

// Runs a GameSound on the started resources and judges it by the clips that reach the silent audio
// device.
class GameSoundCuesTest : public GameSceneFixture {
 protected:
  GameSoundCuesTest() {
    EXPECT_TRUE(StartResources());
    sound = &GameObject::Create("GameSound").AddComponent<GameSound>();
  }
  ~GameSoundCuesTest() override {
    // This destructor runs before the base's, so the runtime is still there to step once after
    // both singletons are told to go.
    Audio::Destroy();
    SfxUtility::Destroy();
    runtime->Step();
  }
  // Runs frames until the clip has reached the mixer `times` times; false when it does not in 2 s.
  bool Hear(const std::string& clip, int times) {
    // 120 frames at 60 a second are the 2 s. The result asks for equality, so a clip heard too
    // often fails as well.
    for (int frame = 0; frame < 120 && Heard(clip) < times; ++frame) runtime->Step();
    return Heard(clip) == times;
  }
  [[nodiscard]] static int Heard(const std::string& clip) {
    // The cast is to a reference, so a device of another type throws here instead of giving a null
    // to check.
    const auto& device = dynamic_cast<SilentAudioDevice&>(Runtime::Current().Service<AudioService>().device());
    int count = 0;
    // Played clips are compared by file name without folder and ending; each match adds 1.
    for (const SilentAudioDevice::Played& played : device.played())
      count += std::filesystem::path(played.clip).stem() == clip;
    return count;
  }

  GameSound* sound = nullptr;
};

TEST_F(GameSoundCuesTest, GatesAndTrapsSoundOnceForACrowdAndTheTrapShowsItsEffect) {
  ASSERT_TRUE(StepUntil([] { return Heard("Music") == 1; })) << "the music starts once the resources are ready";
  // Five crossings within one frame have to give one sound. Hear returns at the first, but surplus
  // ones would push the later count past 2 and fail there.
  for (int i = 0; i < 5; ++i) GameSound::GateCrossed();
  EXPECT_TRUE(Hear("Gate", 1));
  // Waits out the gap between cues, so that the next crossing is not held back by the first.
  runtime->RunFor(GameSound::kCueGap);
  GameSound::GateCrossed();
  EXPECT_TRUE(Hear("Gate", 2)) << "a later crossing sounds again";

  GameSound::TrapHit({3, 0, 7});
  GameSound::TrapHit({3, 0, 7});
  EXPECT_TRUE(Hear("TrapHit", 1));
  GameObject* effect = nullptr;
  // The effect takes some frames to appear. The result is dropped here because the null check
  // below reports a missing effect.
  StepUntil([&] {
    for (GameObject* root : SceneManager::GetActiveScene().GetRootGameObjects())
      if (root->name() == "TrapHit(Clone)") effect = root;
    return effect != nullptr;
  });
  ASSERT_NE(effect, nullptr) << "the trap's effect, from its bundle";
  EXPECT_EQ(effect->transform().position(), (Vector3{3, 0, 7}));

  GameSound::GameOver(false);
  EXPECT_TRUE(Hear("Lose", 1));
  GameSound::GameOver(true);
  EXPECT_TRUE(Hear("Win", 1));
  EXPECT_EQ(console.Count(LogChannel::Error), 0);
}

TEST_F(GameSoundCuesTest, WhileMutedNothingIsHeard) {
  Prefs::SetInt(GameSound::kMutedKey, 1);
  runtime->RunFor(0.5f);
  GameSound::GateCrossed();
  GameSound::GameOver(true);
  // Gives a late cue time to reach the device, so that a count of 0 means silence and not just a
  // look taken too early.
  runtime->RunFor(0.5f);
  EXPECT_EQ(Heard("Music") + Heard("Gate") + Heard("Win"), 0);
  EXPECT_TRUE(Audio::Instance().IsMuted());
}

// A plain TEST without the fixture, so no GameSound is created here; the static cues have to
// return without one, and getting to the end is the check.
TEST(GameSoundWithoutSceneTest, CuesWithoutAGameSoundDoNothing) {
  GameSound::GateCrossed();
  GameSound::TrapHit({});
  GameSound::GameOver(true);
  SUCCEED();
}

}  // namespace

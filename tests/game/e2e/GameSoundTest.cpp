// The game is heard: an autoplay level on the real content with the resource
// system started on the packaged folder the build writes, and the silent
// device's log of what reached the mixer.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/audio/Audio.h"
#include "framework/audio/SfxUtility.h"
#include "framework/resources/AssetBundleManager.h"
#include "game/app/Autoplay.h"
#include "game/app/GameModules.h"
#include "game/ui/GameSound.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/SilentAudioDevice.h"
#include "platform/storage/Prefs.h"
#include "tests/game/e2e/GameSceneFixture.h"

namespace {

class GameSoundTest : public GameSceneFixture {
 protected:
  ~GameSoundTest() override {
    Audio::Destroy();
    SfxUtility::Destroy();
    QV::AssetBundleManager::Destroy();
    runtime->Step();
  }

  // Runs at most maxFrames frames (giving the archive threads a moment each) until done.
  bool StepFrames(const std::function<bool()>& done, int maxFrames) {
    for (int frame = 0; frame < maxFrames && !done(); ++frame) {
      runtime->Step();
      if (!done()) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done();
  }
  // Starts the resources as the game does, then the game scene and its modules.
  void StartGame() {
    ASSERT_TRUE(StartResources()) << "the packaged folder is built next to the game";
    ASSERT_TRUE(Load("Game"));
    GameModules::Start();
    autoplay = std::make_unique<Autoplay>(*runtime);
  }
  // Plays level 1 to its end through the interface.
  void PlayLevel() {
    ASSERT_TRUE(autoplay->PressPlay()) << autoplay->error();
    // The click's clip loads in a frame or two; give it time before counting.
    StepFrames([] { return Heard("Click") > 0; }, kLoadFrames);
    clicksAfterPlay = Heard("Click");
    ASSERT_TRUE(autoplay->DrawPath()) << autoplay->error();
    ASSERT_TRUE(autoplay->PlayToEnd()) << autoplay->error();
    StepFrames([] { return Heard("Win") + Heard("Lose") > 0; }, kLoadFrames);
  }
  // How often a clip reached the mixer.
  [[nodiscard]] static int Heard(const std::string& clip) {
    const auto& device = dynamic_cast<SilentAudioDevice&>(Runtime::Current().Service<AudioService>().device());
    return static_cast<int>(std::count_if(device.played().begin(), device.played().end(), [&](const auto& played) {
      return std::filesystem::path(played.clip).stem() == clip;
    }));
  }

  // Frames within which a clip first played has loaded and started.
  static constexpr int kLoadFrames = 120;

  std::unique_ptr<Autoplay> autoplay;
  int clicksAfterPlay = 0;
};

TEST_F(GameSoundTest, AnAutoplayLevelIsHeard) {
  StartGame();
  PlayLevel();
  EXPECT_EQ(clicksAfterPlay, 1) << "the play button's click, on the UI channel";
  EXPECT_GE(Heard("Fight"), 1) << "the fight sound on the director's attacksource";
  EXPECT_EQ(Heard("Music"), 1);
  EXPECT_EQ(Heard("Win") + Heard("Lose"), 1) << "one sting for the level's end";
  EXPECT_EQ(console.Count(LogChannel::Error, "Audio"), 0);
  EXPECT_EQ(console.Count(LogChannel::Error, "Effects"), 0);
}

TEST_F(GameSoundTest, TheMuteSettingSilencesTheGameAndUnmutingBringsTheMusicBack) {
  Prefs::SetInt(GameSound::kMutedKey, 1);
  StartGame();
  PlayLevel();
  EXPECT_EQ(clicksAfterPlay, 0);
  EXPECT_EQ(Heard("Fight"), 0);
  EXPECT_EQ(Heard("Music"), 0);
  EXPECT_EQ(Heard("Win") + Heard("Lose"), 0);

  Prefs::SetInt(GameSound::kMutedKey, 0);
  EXPECT_TRUE(StepUntil([] { return Heard("Music") == 1; })) << "the setting is read while the game runs";
}

}  // namespace

/*
 * Checks when an AudioSource counts as playing as the runtime steps through frames of 1/60 s, with
 * the audio device silent. The fixture owns two zero-filled clips, and Source() hands one to a
 * source on a new object; a test then calls Play or PlayOneShot, steps a set number of frames and
 * reads isPlaying() and time(). Because frames have a fixed length, a clip's end falls on an exact
 * frame: 30 frames for the half-second clip, 6 for the tenth. Warnings are read back through the
 * console capture of the runtime fixture.
 */
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioService.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "tests/support/TestRuntime.h"

namespace {

// Plays its source in its first Update and notes the first frame whose Update
// sees it stopped, as the game's players do.
struct PlayProbe : Behaviour {
  // Zero means "not yet" in both fields. That works because the first frame the probe sees is
  // numbered 1.
  int startFrame = 0;
  int stoppedFrame = 0;
  void Update() override {
    auto& source = *GetComponent<AudioSource>();
    if (startFrame == 0) {
      source.Play();
      startFrame = Time::frameCount;
    } else if (stoppedFrame == 0 && !source.isPlaying()) {
      stoppedFrame = Time::frameCount;
    }
  }
};

}  // namespace

PLATFORM_CLASS(PlayProbe, "AudioSourceTest.PlayProbe", Behaviour)

namespace {

// Owns the clips used by the tests. Sources are given plain pointers to them, so a clip has to
// stay alive for as long as something plays it.
class AudioSourceTest : public RuntimeTest {
 protected:
  // A silent clip of 22.05 kHz mono.
  static std::unique_ptr<AudioClip> Clip(const std::string& name, float seconds) {
    // The sample count is the length times the rate, so 0.5 s gives 11025 samples. The vector
    // fills them with zeros, which is silence.
    return AudioClip::Create(name, std::vector<float>(static_cast<std::size_t>(seconds * 22050)),
                             1, 22050);
  }

  AudioSource& Source(AudioClip* clip) {
    // The component is added before it has a clip, so becoming enabled starts nothing and each
    // test decides when to play. The clip may be null for tests that use one-shots or set it
    // later.
    AudioSource& source = GameObject::Create("Speaker").AddComponent<AudioSource>();
    source.clip = clip;
    return source;
  }

  std::unique_ptr<AudioClip> halfSecond = Clip("half", 0.5f);
  std::unique_ptr<AudioClip> tenth = Clip("tenth", 0.1f);
};

// The end is derived from elapsed time: 29 frames make 0.483 s and still play, the 30th reaches
// 0.5 s. Once stopped, time() reads 0 rather than the clip's length.
TEST_F(AudioSourceTest, SilentSourceStopsOnceItsClipsLengthHasPassed) {
  AudioSource& source = Source(halfSecond.get());
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  runtime->RunFrames(29);  // 0.483 s
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 29.0f / 60, 1e-4f);
  runtime->Step();  // 30 frames of 1/60 s are the clip's 0.5 s
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(source.time(), 0.0f);
  EXPECT_EQ(source.clip.Get(), halfSecond.get()) << "the clip stays on the source";
}

// The probe plays in frame 1 and needs 30 frames of real time, so its Update first sees the source
// stopped in frame 31. On game time at half speed the clip would take 60 frames, and stoppedFrame
// would still be 0 after the 40 run here.
TEST_F(AudioSourceTest, PlayedInUpdateItReadsStoppedInTheFrameTheLengthIsReachedOnRealTime) {
  Time::timeScale = 0.5f;  // sounds run on real time, not game time
  GameObject& speaker = GameObject::Create("Speaker");
  speaker.AddComponent<AudioSource>().clip = halfSecond.get();
  PlayProbe& probe = speaker.AddComponent<PlayProbe>();
  runtime->RunFrames(40);
  EXPECT_EQ(probe.startFrame, 1);
  EXPECT_EQ(probe.stoppedFrame, 31);
}

TEST_F(AudioSourceTest, LoopKeepsPlayingUntilStopped) {
  AudioSource& source = Source(tenth.get());
  source.loop = true;
  source.Play();
  runtime->RunFrames(63);  // 1.05 s: ten and a half times round
  EXPECT_TRUE(source.isPlaying());
  // 1.05 s into a clip of 0.1 s leaves 0.05 s after ten full rounds, so time() gives the position
  // within the current round and not the total.
  EXPECT_NEAR(source.time(), 0.05f, 1e-3f);
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  runtime->Step();
  EXPECT_FALSE(source.isPlaying());
}

// Without a restart, 40 frames would be 0.667 s and the half-second clip would have ended. Playing
// again puts the position back to 0, so 20 frames later it reads 0.333 s.
TEST_F(AudioSourceTest, PlayAgainRestartsTheClip) {
  AudioSource& source = Source(halfSecond.get());
  source.Play();
  runtime->RunFrames(20);
  source.Play();
  runtime->RunFrames(20);
  EXPECT_TRUE(source.isPlaying()) << "40 frames in, but only 20 since the restart";
  EXPECT_NEAR(source.time(), 20.0f / 60, 1e-4f);
}

// isPlaying() covers one-shots as well as the clip, while time() follows the clip alone and stays
// 0 when only a one-shot sounds.
TEST_F(AudioSourceTest, OneShotsPlayBesideTheClipAndStopWithTheSource) {
  AudioSource& source = Source(nullptr);
  source.PlayOneShot(tenth.get(), 0.5f);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_EQ(source.clip, nullptr) << "a one-shot leaves the clip alone";
  EXPECT_EQ(source.time(), 0.0f);
  runtime->RunFrames(6);  // 0.1 s
  EXPECT_FALSE(source.isPlaying());

  source.clip = halfSecond.get();
  source.Play();
  source.PlayOneShot(tenth.get());
  source.PlayOneShot(tenth.get());
  runtime->RunFrames(6);
  EXPECT_TRUE(source.isPlaying()) << "the clip outlasts the one-shots";
  // This one-shot has its full half second left when Stop is called, so the source can only read
  // as stopped if Stop ends one-shots too.
  source.PlayOneShot(halfSecond.get());
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  runtime->Step();
  EXPECT_FALSE(source.isPlaying());

  source.PlayOneShot(nullptr);
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(console.Count(LogChannel::Warning, "PlayOneShot was given no clip"), 1);
}

// Paused time does not count towards a sound's length. The clip plays 3 frames, is held for 60,
// then plays 26 more to reach 29; the next step is the 30th and ends it. While held, the source
// reads as not playing but keeps its position.
TEST_F(AudioSourceTest, PauseHoldsEverySoundInPlace) {
  AudioSource& source = Source(halfSecond.get());
  source.Play();
  source.PlayOneShot(tenth.get());
  runtime->RunFrames(3);
  source.Pause();
  EXPECT_FALSE(source.isPlaying());
  runtime->RunFrames(60);
  EXPECT_NEAR(source.time(), 3.0f / 60, 1e-4f);
  source.UnPause();
  EXPECT_TRUE(source.isPlaying());
  runtime->RunFrames(26);  // 29 frames of play in all
  EXPECT_TRUE(source.isPlaying());
  runtime->Step();
  EXPECT_FALSE(source.isPlaying());
}

// One way of making a source unable to play: prepare is run on a working source, and warnings is
// the number of refusals expected on the console afterwards.
struct SilentCase {
  std::string name;
  std::function<void(AudioSource&)> prepare;
  int warnings;
};

class AudioSourceSilentTest : public AudioSourceTest,
                              public ::testing::WithParamInterface<SilentCase> {};

// Play and PlayOneShot are both refused and warn once each, which is why the cases expect 2. The
// step afterwards shows that the refused sounds were not merely put off to the next frame.
TEST_P(AudioSourceSilentTest, DoesNotPlay) {
  AudioSource& source = Source(halfSecond.get());
  GetParam().prepare(source);
  source.Play();
  source.PlayOneShot(tenth.get());
  EXPECT_FALSE(source.isPlaying());
  runtime->Step();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_EQ(console.Count(LogChannel::Warning, "the source is disabled or its object inactive"),
            GetParam().warnings);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AudioSourceSilentTest,
    ::testing::Values(
        SilentCase{"InactiveObject", [](AudioSource& s) { s.gameObject().SetActive(false); }, 2},
        SilentCase{"InactiveParent",
                   [](AudioSource& s) {
                     // The source's own object stays active here; it is inactive only through its
                     // parent, and that has to count as well.
                     GameObject& parent = GameObject::Create("Parent");
                     s.transform().SetParent(&parent.transform());
                     parent.SetActive(false);
                   },
                   2},
        SilentCase{"DisabledSource", [](AudioSource& s) { s.SetEnabled(false); }, 2}),
    [](const auto& info) { return info.param.name; });

TEST_F(AudioSourceTest, MissingOrSilentClipPlaysNothingQuietly) {
  // A single sample cannot fill a frame of two channels, so this clip has nothing to play. The
  // console is cleared next so that the final check judges the Play calls and not the clip's
  // creation.
  const auto broken = AudioClip::Create("broken", {0.1f}, 2, 22050);
  console.Clear();
  AudioSource& source = Source(nullptr);
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  source.clip = broken.get();
  source.Play();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(console.Messages().empty());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsOnEachEnableAndDisablingStops) {
  GameObject& speaker = GameObject::Create("Speaker");
  // The object is inactive while the source is added, so the clip can be set before the source is
  // first enabled. playOnAwake is left at its default, which the test relies on being on.
  speaker.SetActive(false);
  AudioSource& source = speaker.AddComponent<AudioSource>();
  source.clip = halfSecond.get();
  EXPECT_FALSE(source.isPlaying());
  speaker.SetActive(true);
  EXPECT_TRUE(source.isPlaying());

  runtime->RunFrames(10);
  source.SetEnabled(false);
  EXPECT_FALSE(source.isPlaying());
  source.SetEnabled(true);
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(source.time(), 0.0f, 1e-6f) << "enabled again, the clip starts over";

  // With the flag off, going through inactive and active again must leave the source stopped,
  // although its clip is still set.
  source.playOnAwake = false;
  speaker.SetActive(false);
  speaker.SetActive(true);
  EXPECT_FALSE(source.isPlaying());
}

// The service lets go of a destroyed source (checked under the address sanitizer).
TEST_F(AudioSourceTest, PlayingSourceCanBeDestroyedAndItsClipWithIt) {
  // Looping makes sure the source is still playing when it is destroyed. The object is then
  // watched through a Ref, since the plain source reference must not be used once the destroy has
  // taken effect.
  AudioSource& source = Source(halfSecond.get());
  source.loop = true;
  source.Play();
  source.PlayOneShot(tenth.get());
  const Ref<GameObject> speaker(source.gameObject());
  Object::Destroy(speaker.Get());
  runtime->RunFrames(3);
  EXPECT_FALSE(speaker);
  // The clip asset may go while nothing plays it any more.
  halfSecond.reset();
  runtime->RunFrames(3);
}

// Playing a source must not open real output by itself: the flag is off by default and the device
// stays silent even with a sound running.
TEST_F(AudioSourceTest, ServiceIsSilentUnlessTheApplicationAsksForOutput) {
  EXPECT_FALSE(AudioService::useOutput);
  Source(halfSecond.get()).Play();
  EXPECT_TRUE(runtime->Service<AudioService>().device().IsSilent());
}

}  // namespace

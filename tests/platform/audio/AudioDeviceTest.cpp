/*
 * Plays short generated tones on devices made by AudioDevice::Open and checks when each voice
 * ends. With false, Open gives a silent device whose voices move only through Advance, so those
 * tests are exact and need no waiting. With true it tries SDL, whose driver is picked by an
 * environment variable that must be set before Open. If no output can be opened, the result is
 * again a silent device and a warning is logged.
 */
#include "platform/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/audio/SilentAudioDevice.h"
#include "platform/console/Console.h"

namespace {

using namespace std::chrono_literals;

// The sample count is cut to a whole number: 0.5 s at 22050 Hz gives 11025 samples.
AudioSamples Tone(float seconds) {
  const int frequency = 22050;
  std::vector<float> samples(static_cast<std::size_t>(seconds * frequency), 0.25f);
  return AudioSamples::Create("tone", std::move(samples), 1, frequency);
}

TEST(SilentAudioDeviceTest, VoicePlaysForItsClipsLengthOfAdvancedTime) {
  const std::unique_ptr<AudioDevice> device = AudioDevice::Open(false);
  ASSERT_TRUE(device->IsSilent());
  const AudioSamples clip = Tone(0.5f);
  const VoiceId voice = device->Play(clip);
  EXPECT_TRUE(device->IsPlaying(voice));

  // Frames of 1/60 s: still playing after 29 (0.483 s), over after 31.
  for (int frame = 0; frame < 29; ++frame) device->Advance(1.0 / 60);
  EXPECT_TRUE(device->IsPlaying(voice));
  EXPECT_NEAR(device->Time(voice), 29.0f / 60, 1e-3f);
  // Two steps at once, because 30 frames land on 0.5 s, the exact end of the clip; only the state
  // after 31 is checked.
  device->Advance(1.0 / 60);
  device->Advance(1.0 / 60);
  EXPECT_FALSE(device->IsPlaying(voice));
}

TEST(SilentAudioDeviceTest, LoopingVoicePlaysUntilStopped) {
  const std::unique_ptr<AudioDevice> device = AudioDevice::Open(false);
  const VoiceId loop = device->Play(Tone(0.1f), 0.5f, true);
  const VoiceId once = device->Play(Tone(0.1f));
  // 1.05 s is ten rounds of the 0.1 s loop plus 0.05 s, the position expected below.
  device->Advance(1.05);
  EXPECT_TRUE(device->IsPlaying(loop));
  EXPECT_FALSE(device->IsPlaying(once));
  EXPECT_NEAR(device->Time(loop), 0.05f, 1e-3f);
  device->Stop(loop);
  EXPECT_FALSE(device->IsPlaying(loop));
  device->Advance(0);
  EXPECT_EQ(device->Play(AudioSamples()), kNoVoice);
}

TEST(SilentAudioDeviceTest, LogsTheSoundsItStartsUpToItsLimit) {
  SilentAudioDevice device;
  device.Play(Tone(0.1f), 0.5f, true);
  device.Play(AudioSamples());
  ASSERT_EQ(device.played().size(), 1u) << "an empty sound starts nothing";
  EXPECT_EQ(device.played().front().clip, "tone");
  EXPECT_EQ(device.played().front().volume, 0.5f);
  EXPECT_TRUE(device.played().front().loop);
  // kLogSize more sounds push the first, looping one out of the full log, which the loop flag of
  // the new front entry shows.
  for (std::size_t i = 0; i < SilentAudioDevice::kLogSize; ++i) device.Play(Tone(0.01f));
  EXPECT_EQ(device.played().size(), SilentAudioDevice::kLogSize);
  EXPECT_FALSE(device.played().front().loop) << "the oldest went first";
}

// SDL's dummy driver consumes samples in real time like a sound card.
TEST(SdlAudioDeviceTest, DummyOutputPlaysAClipToItsEnd) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  // The capture has to exist before Open, or the fallback warning read below would be missed.
  ConsoleCapture console;
  const std::unique_ptr<AudioDevice> device = AudioDevice::Open(true);
  ::unsetenv("SDL_AUDIODRIVER");
  if (device->IsSilent()) GTEST_SKIP() << console.Texts(LogChannel::Warning).at(0);

  const VoiceId voice = device->Play(Tone(0.05f));
  EXPECT_TRUE(device->IsPlaying(voice));
  // The deadline keeps a stalled output from hanging the test; the expectation after the loop then
  // fails instead.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (device->IsPlaying(voice) && std::chrono::steady_clock::now() < deadline) {
    device->Advance(0.01);  // a real output keeps its own clock
    std::this_thread::sleep_for(5ms);
  }
  EXPECT_FALSE(device->IsPlaying(voice));
}

TEST(SdlAudioDeviceTest, MissingDriverFallsBackToSilence) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ConsoleCapture console;
  const std::unique_ptr<AudioDevice> device = AudioDevice::Open(true);
  ::unsetenv("SDL_AUDIODRIVER");
  EXPECT_TRUE(device->IsSilent());
  EXPECT_EQ(console.Count(LogChannel::Warning, "sounds play silently"), 1);
  const VoiceId voice = device->Play(Tone(0.1f));
  // The fallback device still keeps time: 0.2 s takes the 0.1 s tone past its end.
  device->Advance(0.2);
  EXPECT_FALSE(device->IsPlaying(voice));
}

}  // namespace

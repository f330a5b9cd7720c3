/*
 * Drives the mixer directly, without any device, and compares its output sample by sample. Play
 * adds a voice and returns its id, Mix fills a buffer of interleaved output frames and moves the
 * voices on, and Skip moves them without producing sound. The clips are small ramps, so each
 * expected value shows which frame was read. Rates are chosen so that clip and output frames line
 * up or differ by a simple factor.
 */
#include "platform/audio/AudioMixer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A ramp 0, 0.1, 0.2, ... of `frames` frames.
AudioSamples Ramp(int frames, int channels, int frequency) {
  std::vector<float> samples;
  for (int f = 0; f < frames; ++f) {
    // Channel c is scaled by c + 1, so the channels differ: frame 2 in stereo is (0.2, 0.4).
    for (int c = 0; c < channels; ++c) samples.push_back(0.1f * static_cast<float>(f) * (c + 1));
  }
  return AudioSamples::Create("ramp", std::move(samples), channels, frequency);
}

TEST(AudioMixerTest, MonoClipAtTheOutputRateReachesBothChannelsScaled) {
  AudioMixer mixer(8000, 2);
  const VoiceId voice = mixer.Play(Ramp(4, 1, 8000), 0.5f, false);
  // Filled with 9 to show that Mix overwrites the buffer, including the two frames after the
  // four-frame clip has ended.
  std::vector<float> out(2 * 6, 9.0f);
  mixer.Mix(out);
  const std::vector<float> expected{0, 0, 0.05f, 0.05f, 0.1f, 0.1f, 0.15f, 0.15f, 0, 0, 0, 0};
  for (std::size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
  EXPECT_FALSE(mixer.IsPlaying(voice));  // it ended inside the buffer
}

TEST(AudioMixerTest, SlowerClipIsInterpolated) {
  AudioMixer mixer(16000, 1);
  mixer.Play(Ramp(3, 1, 8000), 1.0f, false);
  std::vector<float> out(6);
  mixer.Mix(out);
  // Each output frame moves half a clip frame: positions 0, 0.5, 1, 1.5, 2 and 2.5. The last lies
  // beyond the final frame and has no neighbour to blend with, so 0.2 is held.
  const std::vector<float> expected{0, 0.05f, 0.1f, 0.15f, 0.2f, 0.2f};
  for (std::size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
}

TEST(AudioMixerTest, StereoClipOnMonoOutputIsAveragedAndVoicesSumClamped) {
  AudioMixer mixer(8000, 1);
  mixer.Play(Ramp(3, 2, 8000), 1.0f, false);  // frames (0,0) (0.1,0.2) (0.2,0.4)
  std::vector<float> out(3);
  mixer.Mix(out);
  // (0.1 + 0.2) / 2 is 0.15.
  EXPECT_FLOAT_EQ(out[1], 0.15f);
  EXPECT_FLOAT_EQ(out[2], 0.3f);

  const AudioSamples loud = AudioSamples::Create("loud", {0.8f, 0.8f}, 1, 8000);
  mixer.Play(loud, 1.0f, false);
  mixer.Play(loud, 1.0f, false);
  mixer.Mix(out);
  // The ramp ended with the first buffer, so only the two loud voices sound: 0.8 + 0.8 = 1.6,
  // clamped to 1.
  EXPECT_FLOAT_EQ(out[0], 1.0f);
}

TEST(AudioMixerTest, LoopWrapsAndStopSilences) {
  AudioMixer mixer(8000, 1);
  const VoiceId voice = mixer.Play(Ramp(2, 1, 8000), 1.0f, true);
  std::vector<float> out(5);
  mixer.Mix(out);
  const std::vector<float> expected{0, 0.1f, 0, 0.1f, 0};
  for (std::size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
  EXPECT_TRUE(mixer.IsPlaying(voice));
  mixer.Stop(voice);
  mixer.Mix(out);
  EXPECT_EQ(out, std::vector<float>(5, 0.0f));
}

TEST(AudioMixerTest, SkipMovesVoicesInTheirOwnClipTime) {
  AudioMixer mixer(48000, 2);
  // 4000 samples at 8000 Hz last 0.5 s, whatever the output rate of 48000 is.
  const AudioSamples halfSecond = AudioSamples::Create("h", std::vector<float>(4000), 1, 8000);
  const VoiceId once = mixer.Play(halfSecond, 1.0f, false);
  const VoiceId looped = mixer.Play(halfSecond, 1.0f, true);
  mixer.Skip(0.3);
  EXPECT_NEAR(mixer.Time(once), 0.3f, 1e-4f);
  mixer.Skip(0.25);
  EXPECT_FALSE(mixer.IsPlaying(once));
  // 0.3 + 0.25 = 0.55 s is past the end. The finished voice reports time 0, while the looped one
  // wraps to 0.05 s.
  EXPECT_EQ(mixer.Time(once), 0.0f);
  EXPECT_TRUE(mixer.IsPlaying(looped));
  EXPECT_NEAR(mixer.Time(looped), 0.05f, 1e-4f);
}

// Frame steps of 0.02 s as a float fall a little short of 0.02, so fifty of
// them end a one-second clip only because the end allows for rounding.
TEST(AudioMixerTest, StepsThatAddUpToTheLengthEndTheClip) {
  AudioMixer mixer(48000, 2);
  const AudioSamples second = AudioSamples::Create("s", std::vector<float>(8000), 1, 8000);
  const VoiceId voice = mixer.Play(second, 1.0f, false);
  for (int frame = 0; frame < 49; ++frame) mixer.Skip(0.02f);
  EXPECT_TRUE(mixer.IsPlaying(voice));
  mixer.Skip(0.02f);
  EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(AudioMixerTest, PausedVoiceIsSilentAndKeepsItsPlace) {
  AudioMixer mixer(8000, 1);
  const VoiceId voice = mixer.Play(Ramp(4, 1, 8000), 1.0f, false);
  // One output frame, which at equal rates is also one clip frame.
  mixer.Skip(1.0 / 8000);
  mixer.SetPaused(voice, true);
  std::vector<float> out(3, 9.0f);
  mixer.Mix(out);
  // A second is far longer than the clip, so the voice would have ended here if pausing did not
  // hold it against Skip too.
  mixer.Skip(1.0);
  EXPECT_EQ(out, std::vector<float>(3, 0.0f));
  EXPECT_TRUE(mixer.IsPlaying(voice));
  EXPECT_NEAR(mixer.Time(voice), 1.0f / 8000, 1e-7f);
  mixer.SetPaused(voice, false);
  mixer.Mix(out);
  // Playback resumes at frame 1, where the voice was paused; frame 0 is not repeated.
  const std::vector<float> expected{0.1f, 0.2f, 0.3f};
  for (std::size_t i = 0; i < out.size(); ++i) EXPECT_FLOAT_EQ(out[i], expected[i]) << i;
}

TEST(AudioMixerTest, IdsAreUniqueAndEmptyClipsDoNotPlay) {
  AudioMixer mixer(8000, 1);
  EXPECT_EQ(mixer.Play(AudioSamples(), 1.0f, false), kNoVoice);
  const AudioSamples clip = Ramp(4, 1, 8000);
  const VoiceId a = mixer.Play(clip, 1.0f, false);
  const VoiceId b = mixer.Play(clip, 1.0f, false);
  EXPECT_NE(a, kNoVoice);
  EXPECT_NE(a, b);
  mixer.Stop(a);
  // Sweeping after the stop must leave the other voice of the same clip playing.
  mixer.Sweep();
  EXPECT_FALSE(mixer.IsPlaying(a));
  EXPECT_TRUE(mixer.IsPlaying(b));
  EXPECT_FALSE(mixer.IsPlaying(kNoVoice));
  mixer.Stop(12345);  // unknown ids are ignored
}

}  // namespace

/*
 * Follows a WAV file from the resources folder through loading into a clip, and from a template's
 * JSON into a playing AudioSource on its clone. The fixture writes one good file before each test,
 * and tests add broken files or templates beside it. Failures are judged by the returned pointer
 * together with the number of console errors.
 */
#include "platform/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <string>

#include "WavBuilder.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Resources.h"
#include "tests/support/TestRuntime.h"

namespace {

// A quarter of a second of 16-bit stereo at 8 kHz.
std::string QuarterSecondWav() {
  // Samples are interleaved, so 4000 values in two channels make 2000 frames, and 2000 / 8000 Hz
  // is 0.25 s.
  WavBuilder wav;
  wav.channels = 2;
  for (int i = 0; i < 2 * 2000; ++i) wav.Add16(static_cast<std::int16_t>(i));
  const auto bytes = wav.Bytes();
  return {bytes.begin(), bytes.end()};
}

class AudioClipAssetTest : public RuntimeTest {
 protected:
  AudioClipAssetTest() { WriteAsset("resources/Audio/Shoot.wav", QuarterSecondWav()); }
};

TEST_F(AudioClipAssetTest, ResourcesLoadReadsAWavFileOnce) {
  AudioClip* clip = Resources::Load<AudioClip>("Audio/Shoot");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "Shoot");
  EXPECT_FLOAT_EQ(clip->length(), 0.25f);
  EXPECT_EQ(clip->samples(), 2000);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 8000);
  EXPECT_EQ(clip->ClassName(), "AudioClip");
  // The same pointer comes back, so the second load reuses the first clip.
  EXPECT_EQ(Resources::Load<AudioClip>("Audio/Shoot"), clip);
  EXPECT_EQ(Resources::Load<GameObject>("Audio/Shoot"), nullptr) << "a clip is not a template";
  EXPECT_EQ(Errors(), 0);
}

TEST_F(AudioClipAssetTest, BadWavGivesOneErrorAndNothing) {
  WriteAsset("resources/Audio/Broken.wav", "RIFF, but not really a sound file");
  EXPECT_EQ(Resources::Load<AudioClip>("Audio/Broken"), nullptr);
  // One error in all, and both texts below match it, so a single message carries the file and the
  // reason.
  EXPECT_EQ(Errors(), 1);
  EXPECT_EQ(Errors("Audio/Broken.wav"), 1);
  EXPECT_EQ(Errors("not a RIFF/WAVE file"), 1);
  // The good clip beside it still loads.
  EXPECT_NE(Resources::Load<AudioClip>("Audio/Shoot"), nullptr);
}

TEST_F(AudioClipAssetTest, TemplateFieldsReachTheCloneWhichPlaysOnAwake) {
  WriteAsset("resources/Prefabs/Gun.object.json", R"({"name": "Gun", "components": [
    {"class": "AudioSource", "clip": "asset:resources/Audio/Shoot.wav", "volume": 0.5,
     "loop": true, "mute": true}]})");
  auto* gun = Resources::Load<GameObject>("Prefabs/Gun");
  ASSERT_NE(gun, nullptr) << console.Texts(LogChannel::Error).at(0);
  const AudioSource& original = *gun->GetComponent<AudioSource>();
  EXPECT_FALSE(original.isPlaying()) << "templates never play";

  const AudioSource& copy = *Instantiate(*gun).GetComponent<AudioSource>();
  EXPECT_EQ(copy.clip.Get(), Resources::Load<AudioClip>("Audio/Shoot"));
  EXPECT_FLOAT_EQ(copy.volume, 0.5f);
  EXPECT_TRUE(copy.loop);
  // The template does not mention this field, so true is its default.
  EXPECT_TRUE(copy.playOnAwake);
  EXPECT_TRUE(copy.mute);
  // Muting does not stop a source from playing.
  EXPECT_TRUE(copy.isPlaying());
}

TEST_F(AudioClipAssetTest, CreateReportsAnImpossibleShapeAndStaysSilent) {
  const auto clip = AudioClip::Create("beep", {0.1f, 0.2f, 0.3f, 0.4f}, 2, 4000);
  EXPECT_EQ(clip->name(), "beep");
  // Four samples in two channels are 2 frames, and 2 / 4000 Hz is 0.0005 s.
  EXPECT_FLOAT_EQ(clip->length(), 0.0005f);
  EXPECT_EQ(Errors(), 0);

  // Three samples cannot be split into two channels. The caller still gets a named clip to use,
  // but it holds no samples and has length 0.
  const auto odd = AudioClip::Create("odd", {0.1f, 0.2f, 0.3f}, 2, 4000);
  EXPECT_EQ(odd->name(), "odd");
  EXPECT_EQ(odd->length(), 0.0f);
  EXPECT_TRUE(odd->audioSamples().empty());
  EXPECT_EQ(Errors("\"odd\""), 1);
}

}  // namespace

#pragma once
// AudioClip: a sound asset. Loaded from ".wav" files through the asset
// database (Resources::Load<AudioClip>("Audio/Shoot") finds
// resources/Audio/Shoot.wav), or made in code with Create. Held across frames
// with Ref<AudioClip>; the samples are shared, so a voice that is still
// playing keeps them when the clip itself goes away.

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/AudioSamples.h"
#include "platform/core/Object.h"

class AudioClip : public Object {
 public:
  AudioClip() = default;
  // A clip of these samples, named after them.
  explicit AudioClip(AudioSamples samples);

  // A clip of interleaved samples in [-1, 1]. An impossible shape is reported
  // on the console and gives a clip that lasts 0 s and plays nothing.
  static std::unique_ptr<AudioClip> Create(std::string name, std::vector<float> samples,
                                           int channels, int frequency);

  // Seconds the clip lasts.
  [[nodiscard]] float length() const { return samples_.length(); }
  // Sample frames (one sample per channel each).
  [[nodiscard]] int samples() const { return samples_.samples(); }
  [[nodiscard]] int channels() const { return samples_.channels(); }
  // Sample frames per second.
  [[nodiscard]] int frequency() const { return samples_.frequency(); }
  // What the audio device plays.
  [[nodiscard]] const AudioSamples& audioSamples() const { return samples_; }

 private:
  AudioSamples samples_;
};

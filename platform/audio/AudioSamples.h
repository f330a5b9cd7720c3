#pragma once
// A decoded sound: interleaved samples in [-1, 1] with a channel count and a
// rate. Copies share the samples, so a sound is cheap to hand around and a
// playing voice keeps its samples alive. A default value is empty. The asset
// that scene code holds is AudioClip, which wraps one of these.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

class AudioSamples {
 public:
  AudioSamples() = default;

  // A sound of interleaved samples; empty when the shape is impossible.
  static AudioSamples Create(std::string name, std::vector<float> samples, int channels,
                             int frequency);
  // Decodes a PCM WAV file (8- or 16-bit, mono or stereo, any rate). A file
  // that is damaged or of another kind is reported on the console and gives
  // an empty value.
  static AudioSamples DecodeWav(std::span<const std::uint8_t> bytes, std::string name);
  // Reads and decodes a WAV file; the sound is named after the file's stem.
  static AudioSamples LoadWav(const std::filesystem::path& path);

  [[nodiscard]] bool empty() const { return !data_; }
  explicit operator bool() const { return !empty(); }

  [[nodiscard]] const std::string& name() const;
  // Seconds the sound lasts.
  [[nodiscard]] float length() const;
  // Sample frames (one sample per channel each).
  [[nodiscard]] int samples() const;
  [[nodiscard]] int channels() const;
  // Sample frames per second.
  [[nodiscard]] int frequency() const;
  // samples() x channels() values, channel by channel within each frame.
  [[nodiscard]] std::span<const float> data() const;

 private:
  struct Data {
    std::string name;
    std::vector<float> samples;
    int channels = 0;
    int frequency = 0;
  };
  std::shared_ptr<const Data> data_;
};

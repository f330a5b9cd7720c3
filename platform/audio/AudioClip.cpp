/*
 * Makes audio clips from WAV files and from raw samples, and registers the WAV loader during
 * static initialization. The two ways treat unusable sound differently: LoadWavAsset returns null,
 * while Create reports it and still returns a clip, which is empty.
 */
#include "platform/audio/AudioClip.h"

#include <filesystem>

#include "platform/console/Console.h"
#include "platform/core/AssetDatabase.h"
#include "platform/core/ClassRegistry.h"

namespace {

// A damaged file has already been reported by DecodeWav, naming assetPath.
std::unique_ptr<Object> LoadWavAsset(std::span<const std::uint8_t> bytes, const std::string& assetPath) {
  AudioSamples samples = AudioSamples::DecodeWav(bytes, assetPath);
  if (samples.empty()) return nullptr;
  auto clip = std::make_unique<AudioClip>(std::move(samples));
  // Replaces the name the constructor took from the samples.
  clip->SetName(std::filesystem::path(assetPath).stem().string());
  return clip;
}

[[maybe_unused]] const bool wavLoaderAdded = [] {
  AssetDatabase::AddLoader(".wav", &LoadWavAsset);
  return true;
}();

}  // namespace

AudioClip::AudioClip(AudioSamples samples) : samples_(std::move(samples)) {
  // Reads samples_, as the parameter has already been moved from.
  SetName(samples_.name());
}

std::unique_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<float> samples,
                                             int channels, int frequency) {
  // Taken before the move below empties the vector, for the error message.
  const std::size_t count = samples.size();
  AudioSamples made = AudioSamples::Create(name, std::move(samples), channels, frequency);
  if (made.empty()) {
    Console::Error("AudioClip \"" + name + "\": " + std::to_string(count) + " samples of " +
                   std::to_string(channels) + " channels at " + std::to_string(frequency) +
                   " Hz is not a sound; the clip stays silent");
  }
  auto clip = std::make_unique<AudioClip>(std::move(made));
  clip->SetName(std::move(name));
  return clip;
}

PLATFORM_CLASS(AudioClip, "AudioClip", Object)

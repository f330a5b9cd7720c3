/*
 * Builds immutable sounds behind a shared pointer, from raw samples or from WAV bytes. LoadWav and
 * DecodeWav both go through Decode, which reports a decoding failure and otherwise hands the
 * result to Create, where the shape is checked. Failures come back as a value without data, and
 * the accessors answer that with zeros, an empty name or an empty span.
 */
#include "platform/audio/AudioSamples.h"

#include "platform/audio/WavDecoder.h"
#include "platform/console/Console.h"
#include "platform/util/FileContents.h"

namespace {

// name() returns a reference, so a sound without data needs a string that outlives the call.
const std::string kNoName;

// Decodes bytes read from `source` (a path, or the caller's name for them).
AudioSamples Decode(std::span<const std::uint8_t> bytes, std::string name,
                    const std::string& source) {
  auto decoded = WavDecoder::Decode(bytes);
  if (const auto* failure = std::get_if<std::string>(&decoded)) {
    Console::Error("Audio: cannot decode " + source + ": " + *failure);
    return {};
  }
  WavSound& sound = std::get<WavSound>(decoded);
  return AudioSamples::Create(std::move(name), std::move(sound.samples), sound.channels,
                              sound.frequency);
}

}  // namespace

AudioSamples AudioSamples::Create(std::string name, std::vector<float> samples, int channels,
                                  int frequency) {
  AudioSamples sound;
  // Five values for 2 channels are refused. Zero values pass and give a sound that is not empty()
  // but has 0 frames. Testing channels first also avoids a modulo by 0.
  if (channels <= 0 || frequency <= 0 || samples.size() % static_cast<std::size_t>(channels) != 0) {
    return sound;
  }
  sound.data_ =
      std::make_shared<const Data>(Data{std::move(name), std::move(samples), channels, frequency});
  return sound;
}

AudioSamples AudioSamples::DecodeWav(std::span<const std::uint8_t> bytes, std::string name) {
  // Copied first, because name is moved from in the call below.
  const std::string source = name;
  return Decode(bytes, std::move(name), source);
}

AudioSamples AudioSamples::LoadWav(const std::filesystem::path& path) {
  const auto bytes = ReadFileBytes(path);
  if (!bytes) {
    Console::Error("Audio: cannot open " + path.string());
    return {};
  }
  return Decode(*bytes, path.stem().string(), path.string());
}

const std::string& AudioSamples::name() const { return data_ ? data_->name : kNoName; }

float AudioSamples::length() const {
  return data_ ? static_cast<float>(samples()) / static_cast<float>(data_->frequency) : 0.0f;
}

int AudioSamples::samples() const {
  return data_ ? static_cast<int>(data_->samples.size() / static_cast<std::size_t>(data_->channels))
               : 0;
}

int AudioSamples::channels() const { return data_ ? data_->channels : 0; }

int AudioSamples::frequency() const { return data_ ? data_->frequency : 0; }

std::span<const float> AudioSamples::data() const {
  return data_ ? std::span<const float>(data_->samples) : std::span<const float>();
}

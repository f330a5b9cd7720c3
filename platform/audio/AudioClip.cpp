#include "platform/audio/AudioClip.h"

#include <fstream>
#include <iterator>

#include "platform/audio/WavDecoder.h"
#include "platform/console/Console.h"

namespace {

const std::string kNoName;

// Decodes bytes read from `source` (a path, or the caller's name for them).
AudioClip Decode(std::span<const std::uint8_t> bytes, std::string name, const std::string& source) {
  auto decoded = WavDecoder::Decode(bytes);
  if (const auto* failure = std::get_if<std::string>(&decoded)) {
    Console::Error("AudioClip: cannot decode " + source + ": " + *failure);
    return {};
  }
  WavSound& sound = std::get<WavSound>(decoded);
  return AudioClip::Create(std::move(name), std::move(sound.samples), sound.channels,
                           sound.frequency);
}

}  // namespace

AudioClip AudioClip::Create(std::string name, std::vector<float> samples, int channels,
                            int frequency) {
  AudioClip clip;
  if (channels <= 0 || frequency <= 0 || samples.size() % static_cast<std::size_t>(channels) != 0) {
    return clip;
  }
  clip.data_ = std::make_shared<const Data>(Data{std::move(name), std::move(samples), channels,
                                                 frequency});
  return clip;
}

AudioClip AudioClip::DecodeWav(std::span<const std::uint8_t> bytes, std::string name) {
  const std::string source = name;
  return Decode(bytes, std::move(name), source);
}

AudioClip AudioClip::LoadWav(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    Console::Error("AudioClip: cannot open " + path.string());
    return {};
  }
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  return Decode(bytes, path.stem().string(), path.string());
}

const std::string& AudioClip::name() const { return data_ ? data_->name : kNoName; }

float AudioClip::length() const {
  return data_ ? static_cast<float>(samples()) / static_cast<float>(data_->frequency) : 0.0f;
}

int AudioClip::samples() const {
  return data_ ? static_cast<int>(data_->samples.size() / static_cast<std::size_t>(data_->channels))
               : 0;
}

int AudioClip::channels() const { return data_ ? data_->channels : 0; }

int AudioClip::frequency() const { return data_ ? data_->frequency : 0; }

std::span<const float> AudioClip::data() const {
  return data_ ? std::span<const float>(data_->samples) : std::span<const float>();
}

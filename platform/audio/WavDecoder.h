#pragma once
// Reads the RIFF/WAVE container and its PCM samples. Used by AudioSamples.

#include <cstdint>
#include <span>
#include <string>
#include <variant>
#include <vector>

struct WavSound {
  std::vector<float> samples;  // interleaved, in [-1, 1]
  int channels = 0;
  int frequency = 0;
};

class WavDecoder {
 public:
  // The sound, or the reason the bytes are not a WAV file we can play.
  static std::variant<WavSound, std::string> Decode(std::span<const std::uint8_t> bytes);
};

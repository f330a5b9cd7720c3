#pragma once
// Synth: the few sound-making pieces the game's clips are built from. A Track
// is a mono buffer of float samples at one rate; pieces are mixed into it at a
// time offset. Noise comes from a fixed-seed generator, so every build writes
// the same bytes.

#include <cstdint>
#include <vector>

class Track {
 public:
  Track(int frequency, float seconds);

  [[nodiscard]] int frequency() const { return frequency_; }
  [[nodiscard]] const std::vector<float>& samples() const { return samples_; }

  // A sine tone gliding from hz to endHz, with a short attack and an
  // exponential decay of `decay` seconds (0: held flat to the end).
  void Tone(float at, float seconds, float hz, float endHz, float level, float decay);
  // A square-ish tone (sine plus odd harmonics), brighter than Tone.
  void Buzz(float at, float seconds, float hz, float level, float decay);
  // White noise through a one-pole low-pass (0 < tone <= 1: 1 is unfiltered).
  void Noise(float at, float seconds, float level, float decay, float tone);
  // Scales the whole track so that its loudest sample is peak.
  void Normalize(float peak);

 private:
  // Level of a note `t` seconds in: a 5 ms attack, then the decay, and a 5 ms release at the end.
  [[nodiscard]] static float Envelope(float t, float seconds, float decay);
  [[nodiscard]] float NextRandom();

  int frequency_;
  std::vector<float> samples_;
  std::uint32_t random_ = 0x2545F491u;
};

/*
 * Builds a clip by adding tones and noise into one float buffer, so overlapping pieces sum and can
 * pass 1 until Normalize scales the result. Tone and Noise turn seconds into sample indices and
 * weight each sample by Envelope, while Buzz works through Tone. The random state lives in the
 * track and runs on from one Noise call to the next, so reordering those calls changes the
 * samples.
 */
#include "app/qv-sfxgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float kAttack = 0.005f;
constexpr float kRelease = 0.005f;
constexpr float kTwoPi = 2 * std::numbers::pi_v<float>;

}  // namespace

Track::Track(int frequency, float seconds)
    : frequency_(frequency), samples_(static_cast<std::size_t>(std::lround(seconds * float(frequency)))) {}

float Track::Envelope(float t, float seconds, float decay) {
  float level = decay > 0 ? std::exp(-t / decay) : 1.0f;
  // Attack and release multiply, so a note shorter than 10 ms stays below its decay level
  // throughout.
  if (t < kAttack) level *= t / kAttack;
  if (seconds - t < kRelease) level *= std::max(0.0f, (seconds - t) / kRelease);
  return level;
}

float Track::NextRandom() {
  // xorshift32: cheap, and the same sequence on every machine.
  random_ ^= random_ << 13;
  random_ ^= random_ >> 17;
  random_ ^= random_ << 5;
  return float(random_) / float(UINT32_MAX) * 2 - 1;
}

void Track::Tone(float at, float seconds, float hz, float endHz, float level, float decay) {
  const std::size_t first = static_cast<std::size_t>(at * float(frequency_));
  const std::size_t count = static_cast<std::size_t>(seconds * float(frequency_));
  float phase = 0;
  // A piece that runs past the end of the track is cut off there.
  for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
    const float t = float(i) / float(frequency_);
    const float f = hz + (endHz - hz) * (t / seconds);
    // Phase is summed step by step because the pitch moves: sin(2 pi f t) on a 700 to 1400 Hz
    // glide would end up sounding at 2100 Hz.
    phase += kTwoPi * f / float(frequency_);
    samples_[first + i] += level * Envelope(t, seconds, decay) * std::sin(phase);
  }
}

void Track::Buzz(float at, float seconds, float hz, float level, float decay) {
  for (int harmonic = 1; harmonic <= 7; harmonic += 2)
    Tone(at, seconds, hz * float(harmonic), hz * float(harmonic), level / float(harmonic), decay);
}

void Track::Noise(float at, float seconds, float level, float decay, float tone) {
  const std::size_t first = static_cast<std::size_t>(at * float(frequency_));
  const std::size_t count = static_cast<std::size_t>(seconds * float(frequency_));
  float filtered = 0;
  for (std::size_t i = 0; i < count && first + i < samples_.size(); ++i) {
    const float t = float(i) / float(frequency_);
    filtered += tone * (NextRandom() - filtered);
    samples_[first + i] += level * Envelope(t, seconds, decay) * filtered;
  }
}

void Track::Normalize(float peak) {
  float loudest = 0;
  for (float s : samples_) loudest = std::max(loudest, std::abs(s));
  // A silent track stays as it is, which avoids dividing by zero.
  if (loudest <= 0) return;
  for (float& s : samples_) s *= peak / loudest;
}

/*
 * Draws all gameplay random values from one engine, so each draw shifts the results of later
 * calls; a fixed default seed makes runs repeatable even without InitState.
 */
#include "platform/math/Random.h"

#include <random>

namespace {

std::mt19937& Engine() {
  static std::mt19937 engine{12345u};
  return engine;
}

}  // namespace

void Random::InitState(std::uint32_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty range consumes no random number.
  if (maxExclusive <= minInclusive) return minInclusive;
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  return minInclusive + (maxInclusive - minInclusive) * value();
}

float Random::value() {
  // The shift keeps 24 bits, which a float holds exactly, so both 0 and 1 can occur.
  return static_cast<float>(Engine()() >> 8) / static_cast<float>(0xFFFFFF);
}

Vector3 Random::insideUnitSphere() {
  // Points outside the sphere are rejected, which keeps the distribution uniform but makes the
  // number of draws vary.
  for (;;) {
    Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

/*
 * Defines only the accelerating half of each curve and derives the other forms from it: Out
 * mirrors it, and InOut joins two half-size copies. Evaluate clamps the progress and picks the
 * combination.
 */
#include "platform/tween/Ease.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace {

// Overshoot of the Back curves (about 10 %).
constexpr float kBack = 1.70158f;
constexpr float kBackInOut = kBack * 1.525f;

// With Quad, t = 0.25 gives in(0.5) / 2 = 0.125, and t = 0.75 gives 1 - 0.125 = 0.875.
float InOut(float t, float (*in)(float)) {
  return t < 0.5f ? in(2 * t) * 0.5f : 1 - in(2 - 2 * t) * 0.5f;
}

float Sine(float t) { return 1 - std::cos(t * Mathf::PI * 0.5f); }
float Quad(float t) { return t * t; }
float Cubic(float t) { return t * t * t; }
float Quart(float t) { return t * t * t * t; }
// The power alone would give 2^-10, about 0.001, at t = 0, so the curve would not start at zero.
float Expo(float t) { return t == 0 ? 0.0f : std::pow(2.0f, 10 * t - 10); }
float Back(float t) { return t * t * ((kBack + 1) * t - kBack); }
// Has its own constant because InOut halves the curve, overshoot included.
float BackInOut(float t) { return t * t * ((kBackInOut + 1) * t - kBackInOut); }

float Out(float t, float (*in)(float)) { return 1 - in(1 - t); }

}  // namespace

float Easing::Evaluate(Ease ease, float t) {
  t = Mathf::Clamp01(t);
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return Sine(t);
    case Ease::OutSine: return Out(t, Sine);
    case Ease::InOutSine: return InOut(t, Sine);
    case Ease::InQuad: return Quad(t);
    case Ease::OutQuad: return Out(t, Quad);
    case Ease::InOutQuad: return InOut(t, Quad);
    case Ease::InCubic: return Cubic(t);
    case Ease::OutCubic: return Out(t, Cubic);
    case Ease::InOutCubic: return InOut(t, Cubic);
    case Ease::InQuart: return Quart(t);
    case Ease::OutQuart: return Out(t, Quart);
    case Ease::InOutQuart: return InOut(t, Quart);
    case Ease::InExpo: return Expo(t);
    case Ease::OutExpo: return Out(t, Expo);
    case Ease::InOutExpo: return InOut(t, Expo);
    case Ease::InBack: return Back(t);
    case Ease::OutBack: return Out(t, Back);
    case Ease::InOutBack: return InOut(t, BackInOut);
  }
  return t;
}

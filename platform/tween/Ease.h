#pragma once
// Ease curves for tweens: each maps a progress t in 0..1 to an eased factor
// (0 at t = 0, 1 at t = 1; the Back curves overshoot in between).

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
};

class Easing {
 public:
  // The eased factor at progress t; t is clamped to 0..1 first.
  [[nodiscard]] static float Evaluate(Ease ease, float t);
};

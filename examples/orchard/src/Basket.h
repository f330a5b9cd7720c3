#pragma once
// Basket: slides along x under the trees. In a window it follows the mouse;
// with autoplay it heads for the lowest apple in the air.

#include "platform/core/Behaviour.h"
#include "platform/math/Vector3.h"

class Basket : public Behaviour {
 public:
  float speed = 6;       // units per second
  float halfWidth = 0.9f;
  float limit = 6;       // |x| the basket stays within
  bool autoplay = false;

  void Update() override;
  // Whether an apple at this point falls into the basket.
  [[nodiscard]] bool Holds(const Vector3& point) const;

 private:
  [[nodiscard]] float TargetX() const;
};

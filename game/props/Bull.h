#pragma once
// Bull: a prop with three swinging parts. Each frame every part turns in local
// space by its speed (degrees per second; the sign is the direction), part01
// about its y axis, part02 and part03 about their z axis, and turns back once
// its angle about that axis reads at least its Angles value. As an angle just
// below 0 reads nearly 360, each part swings between 0 and its Angles value.

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

class Bull : public Behaviour {
 public:
  Ref<GameObject> part01;
  Ref<GameObject> part02;
  Ref<GameObject> part03;
  float speed01 = 1;
  float Angles01 = 90;
  float speed02 = 1;
  float Angles02 = 90;
  float speed03 = 1;
  float Angles03 = 90;

  void Update() override;

 private:
  enum class Axis { Y, Z };
  // One part's step; reverses speed when the part has reached angles.
  static void Swing(GameObject* part, Axis axis, float& speed, float angles);
};

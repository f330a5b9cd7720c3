#pragma once
// Light: a directional light, shining along its object's forward axis. The
// first enabled light lights the scene; without one the renderer uses a sun
// from above and in front (rotation 50, -30, 0). ambientIntensity is the
// share of the light's colour that reaches faces turned away from it.

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

class Light : public Behaviour {
 public:
  Color color = Color::white;
  float intensity = 1.0f;
  float ambientIntensity = 0.45f;

  void OnEnable() override;
  void OnDisable() override;
};

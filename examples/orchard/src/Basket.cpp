/*
 * Steers the basket toward a target x each frame, limited by its speed and the row's bounds.
 * TargetX picks the goal from the mouse or, under autoplay, from the apples in the air, and
 * Apple::Update calls Holds when an apple reaches catch height.
 */
#include "src/Basket.h"

#include <algorithm>
#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "src/Apple.h"

void Basket::Update() {
  Transform& t = transform();
  const Vector3 at = t.position();
  // With speed 6 and a 0.02 s frame the step is at most 0.12; a nearer target is reached exactly,
  // without overshoot.
  const float step = std::clamp(TargetX() - at.x, -speed * Time::deltaTime, speed * Time::deltaTime);
  t.SetPosition({std::clamp(at.x + step, -limit, limit), at.y, at.z});
}

bool Basket::Holds(const Vector3& point) const { return std::fabs(point.x - transform().position().x) <= halfWidth; }

float Basket::TargetX() const {
  if (!autoplay) {
    Camera* camera = Camera::main();
    if (!camera) return transform().position().x;
    const Vector3 mouse = Input::mousePosition();
    const float depth = camera->transform().position().z - transform().position().z;
    return camera->ScreenToWorldPoint({mouse.x, mouse.y, std::fabs(depth)}).x;
  }
  // The apple that lands first, in creation order among equals.
  float lowest = INFINITY, x = transform().position().x;
  for (GameObject* go : Runtime::Current().LiveObjects()) {
    if (!go->activeInHierarchy()) continue;
    if (const Apple* apple = go->GetComponent<Apple>(); apple && go->transform().position().y < lowest) {
      lowest = go->transform().position().y;
      x = go->transform().position().x;
    }
  }
  // With no active apple, x is still the basket's own position, so it stays put.
  return x;
}

PLATFORM_COMPONENT(Basket, Behaviour, FIELD(speed), FIELD(halfWidth), FIELD(limit), FIELD(autoplay))
